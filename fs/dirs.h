// Directory services and directory search: the file-status words, the drive
// directory calls and the single search shared by both search call sets.
#pragma once
#include <cstdint>

// Status of the last Stat query, all 0 when the path is missing or neither a
// directory nor a regular file.
extern uint16_t At;  // attribute word: 0x8000 exists, 0x4000 file, 0x0010 directory, 0x0001 read-only
extern uint16_t Da;  // modification date: (year - 1980) * 512 + month * 32 + day
extern uint16_t Ti;  // modification time: hour * 2048 + minute * 32 + second / 2
extern uint16_t Sl;  // size, low 16 bits
extern uint16_t Sh;  // size, bits 16..31

// Queries a host path (symbolic links followed) and returns the attribute
// word, leaving At, Da, Ti, Sl and Sh.
uint16_t Stat(const char *path);

// Tests an entry name against a search pattern of '*' and '?': 1 or 0. Bytes
// compare exactly; a '*' that is not the pattern's last character leaves at
// least one character for the rest of the pattern.
int Fmatch(const char *name, const char *pattern);

// Search state, shared by both call sets and by nested programs.
bool find_start(const char *host_path);  // opens the search on a host path
bool find_next();                        // advances to the next acceptable entry
void find_close();                       // forgets the search in progress
