// Calls for time, environment and delays that are not built yet: each ends the run
// with "?NotImp(n)" until its real handler replaces it here.
#include "vm/syscalls.h"

void LIBget_date() { _LIB_notyet(); }
void LIBget_time() { _LIB_notyet(); }
void LIBgetenv() { _LIB_notyet(); }
void LIBdelay() { _LIB_notyet(); }
