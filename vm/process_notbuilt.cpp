// Calls for nested programs and process control that are not built yet: each ends the run
// with "?NotImp(n)" until its real handler replaces it here.
#include "vm/syscalls.h"

void LIBsetjmp() { _LIB_notyet(); }
void LIBlongjmp() { _LIB_notyet(); }
void LIBabort() { _LIB_notyet(); }
void LIBsystem() { _LIB_notyet(); }
void LIBexec() { _LIB_notyet(); }
void LIBhalt() { _LIB_notyet(); }
