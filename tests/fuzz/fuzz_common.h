// Shared parts of the fuzz targets: a private scratch directory that is the
// process's working directory, standard input fed from fuzz bytes, and the
// reset of every subsystem between inputs.
#pragma once
#include <csetjmp>
#include <cstddef>
#include <cstdint>

// Called first in every run: notes the descriptors open before it.
void FuzzBegin();
// Creates the scratch directory (removed again at exit), sends standard output to /dev/null and limits the size
// of the files a run may write.
void FuzzSetup();
// Host path of the scratch directory, without a trailing slash.
const char *FuzzScratch();
// Empties the scratch directory (re-creating it if a run removed it) and
// makes it the working directory for the run.
void FuzzCleanScratch();
// Back to the fuzzer's own working directory after a run.
void FuzzLeaveScratch();
// Writes len bytes to the file name inside the scratch directory.
void FuzzWriteFile(const char *name, const uint8_t *data, size_t len);
// Replaces standard input by a pipe holding the bytes, then their end.
void FuzzStdin(const uint8_t *data, size_t len);
// Puts every subsystem back to its state before start-up; frees what runs
// left behind (program blocks, files, RAM drive, segments, searches).
void FuzzResetAll();
// Maps drive C onto the scratch directory as the only drive, makes it the
// current drive, and points the home-directory list at it too.
void FuzzMountScratch();
// Loads p.zok from the scratch directory as start-up does and runs it with
// one argument, limited calls allowed (fuzz_program, fuzz_forms).
void FuzzRunProgram();
// Where the program bytes of an input end: at the first "|KEYS|", after
// which the keyboard bytes begin (*keys), or at its end.
size_t FuzzSplitKeys(const uint8_t *data, size_t size, size_t *keys);
