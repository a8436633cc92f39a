// zok's entry point: the start-up in vm/start.cpp, which zdb shares.
#include "vm/host.h"

int main(int argc, char **argv) { return zok_main(argc, argv); }
