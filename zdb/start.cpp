// zok's own start-up, taken as it is: vm/main.cpp with its main renamed, so
// that zdb prepares the host, reads the options and loads the program exactly
// as zok does before the first instruction runs.
#define main zok_main
#include "vm/main.cpp"
#undef main
