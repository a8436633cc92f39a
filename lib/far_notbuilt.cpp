// Calls for far segments and raw memory that are not built yet: each ends the run
// with "?NotImp(n)" until its real handler replaces it here.
#include "vm/syscalls.h"

void LIBMemReadCode1() { _LIB_notyet(); }
void LIBMemReadCode2() { _LIB_notyet(); }
void LIBalloc_seg() { _LIB_notyet(); }
void LIBfree_seg() { _LIB_notyet(); }
void LIBpoke() { _LIB_notyet(); }
void LIBpokew() { _LIB_notyet(); }
void LIBpeek() { _LIB_notyet(); }
void LIBpeekw() { _LIB_notyet(); }
void LIBcopy_seg() { _LIB_notyet(); }
void LIBresize_seg() { _LIB_notyet(); }
