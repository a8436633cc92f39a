// Host file names.
#include "fs/fs.h"

// Opens the path exactly as written.
FILE *UFopen(const char *path, const char *mode) { return fopen(path, mode); }
