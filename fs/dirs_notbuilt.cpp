// Calls for directory services and search that are not built yet: each ends the run
// with "?NotImp(n)" until its real handler replaces it here.
#include "vm/syscalls.h"

void LIBchdir() { _LIB_notyet(); }
void LIBgetdir() { _LIB_notyet(); }
void LIBfind_first() { _LIB_notyet(); }
void LIBfind_next() { _LIB_notyet(); }
void LIBfind_close() { _LIB_notyet(); }
void LIBfindfirst() { _LIB_notyet(); }
void LIBfindnext() { _LIB_notyet(); }
void LIBmkdir() { _LIB_notyet(); }
void LIBrmdir() { _LIB_notyet(); }
void LIBget_drive() { _LIB_notyet(); }
void LIBset_drive() { _LIB_notyet(); }
