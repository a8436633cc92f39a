// Host file system: the drive table, path resolution and host file names.
#pragma once
#include <cstdint>
#include <cstdio>

#include "vm/host.h"

enum { DRIVES = 26 };

extern char DRxtxt[DRIVES][BUF_SIZE];  // per drive: host path of its current directory
extern uint8_t DRxbas[DRIVES];         // per drive: length of the mapped root; 0 = unmapped
extern uint8_t DRxcur[DRIVES];         // per drive: length of the current-directory text
extern char DRwork[BUF_SIZE];          // work buffer: the last resolved host path
extern uint8_t DRwd;                   // working drive; 255 after a character that is no letter
extern uint8_t DRcd;                   // current drive
extern uint8_t DRbas;                  // root length of the working drive
extern uint8_t DRcur;                  // current-directory length of the working drive

// Unmaps every drive, clears the working state and the file-status words,
// and closes a directory search in progress. Used only by the fuzz harness between inputs.
void FsReset();

// The two separator rules of program paths. A slash or a backslash ends a
// path component; a drive's colon as well ends the directory part of a name,
// so a name holding any of the three is never looked for in a home directory.
inline bool is_slash(char c) { return c == '/' || c == '\\'; }
inline bool is_slash_or_colon(char c) { return is_slash(c) || c == ':'; }

// Table operations: true is 0xFF, false is 0.
uint8_t ISdrive(int c);  // 0..25 for a letter of either case, 255 otherwise
int ISdir(int c);        // a backslash reads as a slash
uint8_t DRget();         // loads the entry of DRwd into DRwork, DRbas, DRcur
uint8_t DRput();         // stores DRwork, DRcur, DRbas into the entry of DRwd
// Maps the drive named by the first character onto the host path that
// follows. False for a character that is no letter, and for a host path that
// does not fit a drive text with its trailing slash (the table keeps its entry).
uint8_t DRset(const char *text);

// Normalises DRwork in place: backslashes become slashes, runs of separators
// one slash, and with a non-zero flag the text ends in a slash. Returns the
// new length; 0 with a non-zero flag when the trailing slash does not fit
// (DRwork then holds the normalised text without it).
uint16_t DRworkF(uint8_t flag);
// Resolves a program path into a host path in DRwork, below the drive's
// current directory or, with a leading separator, below its root. True with
// DRwd, DRbas and DRcur set; false for a drive that is no letter or not
// mapped, a ".." above the root, or a result or component that does not fit
// its 128-byte buffer.
uint8_t DResolve(const char *path);
// The same for a path in the data space (read with wrapping, at most 65536
// bytes).
uint8_t DResolveAt(uint16_t addr);

// Opens a host file by name through the file-name translation mode; the case
// of the path changes only from offset root on, so a drive's mapped root
// (DRbas after DResolve) is never altered; 0 exposes the whole path. A path
// of more than 127 characters is not opened.
FILE *UFopen(const char *path, const char *mode, size_t root);

// ASCII case conversion in place, for host texts and for texts in the data
// space (wrapping, at most 65536 bytes).
void Strupr(char *text);
void Strlwr(char *text);
void StruprAt(uint16_t addr);
void StrlwrAt(uint16_t addr);
// Folds the file name at a data address in place into host form: lower case,
// slashes, no runs of separators.
void FIXfile(uint16_t addr);
// The separator folding of host texts: from start to end or the first NUL,
// backslashes become slashes and a slash that follows a slash already
// written (also one just before start) is dropped, so every run becomes one
// slash. Returns the new end; writes no NUL.
size_t fold_separators(char *text, size_t start, size_t end);
