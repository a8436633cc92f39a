// Calls for keyboard, screen and line editor that are not built yet: each ends the run
// with "?NotImp(n)" until its real handler replaces it here.
#include "vm/syscalls.h"

void LIBbeep() { _LIB_notyet(); }
void LIBkbget() { _LIB_notyet(); }
void LIBkbhit() { _LIB_notyet(); }
void LIBkbtst() { _LIB_notyet(); }
void LIBVcleol() { _LIB_notyet(); }
void LIBVcleos() { _LIB_notyet(); }
void LIBVclscr() { _LIB_notyet(); }
void LIBVcursor() { _LIB_notyet(); }
void LIBVopen() { _LIB_notyet(); }
void LIBVclose() { _LIB_notyet(); }
void LIBVgetc() { _LIB_notyet(); }
void LIBVgets() { _LIB_notyet(); }
void LIBVputc() { _LIB_notyet(); }
void LIBVputs() { _LIB_notyet(); }
void LIBVprintf() { _LIB_notyet(); }
void LIBVcolor() { _LIB_notyet(); }
void LIBVFcolor() { _LIB_notyet(); }
void LIBVBcolor() { _LIB_notyet(); }
void LIBVgotoxy() { _LIB_notyet(); }
