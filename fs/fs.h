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
extern uint8_t DRwd;                   // working drive
extern uint8_t DRcd;                   // current drive
extern uint8_t DRbas;                  // root length of the working drive
extern uint8_t DRcur;                  // current-directory length of the working drive

uint8_t ISdrive(int c);
int ISdir(int c);
uint8_t DRget();
uint8_t DRput();
uint8_t DRset(const char *text);

// Opens a host file by name through the file-name translation mode.
FILE *UFopen(const char *path, const char *mode);
