// Calls for streams, transfers and the RAM drive that are not built yet: each ends the run
// with "?NotImp(n)" until its real handler replaces it here.
#include "vm/syscalls.h"

void LIBfopen() { _LIB_notyet(); }
void LIBfclose() { _LIB_notyet(); }
void LIBfflush() { _LIB_notyet(); }
void LIBrewind() { _LIB_notyet(); }
void LIBfseek() { _LIB_notyet(); }
void LIBftell() { _LIB_notyet(); }
void LIBfput() { _LIB_notyet(); }
void LIBfget() { _LIB_notyet(); }
void LIBfwrite() { _LIB_notyet(); }
void LIBfread() { _LIB_notyet(); }
void LIBputchar() { _LIB_notyet(); }
void LIBputc() { _LIB_notyet(); }
void LIBfputs() { _LIB_notyet(); }
void LIBgetchar() { _LIB_notyet(); }
void LIBgetc() { _LIB_notyet(); }
void LIBfgets() { _LIB_notyet(); }
void LIBdelete() { _LIB_notyet(); }
void LIBRDsetup() { _LIB_notyet(); }
void LIBsetCapture() { _LIB_notyet(); }
void LIBfreopen() { _LIB_notyet(); }
void LIBrename() { _LIB_notyet(); }
void LIBputs() { _LIB_notyet(); }
void LIBgets() { _LIB_notyet(); }
