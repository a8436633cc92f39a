// Calls for formatting, strings, longs and the heap that are not built yet: each ends the run
// with "?NotImp(n)" until its real handler replaces it here.
#include "vm/syscalls.h"

// Gives each system call listed here a body that only calls _LIB_notyet(), so a program that
// reaches one stops there instead of going on with a wrong result. The handlers themselves neither
// read arguments nor set ACC. The last two functions work the same way but are called by name from
// C++ code. A linked program can hold one definition of a function, so an entry has to go when its
// real definition is linked in.
void LIB_format_() { _LIB_notyet(); }
void LIBprintf() { _LIB_notyet(); }
void LIBfprintf() { _LIB_notyet(); }
void LIBsprintf() { _LIB_notyet(); }
void LIBscanf() { _LIB_notyet(); }
void LIBfscanf() { _LIB_notyet(); }
void LIBsscanf() { _LIB_notyet(); }
void LIBatoi() { _LIB_notyet(); }
void LIBatox() { _LIB_notyet(); }
void LIBitoa() { _LIB_notyet(); }
void LIBisascii() { _LIB_notyet(); }
void LIBisalpha() { _LIB_notyet(); }
void LIBislower() { _LIB_notyet(); }
void LIBisupper() { _LIB_notyet(); }
void LIBisdigit() { _LIB_notyet(); }
void LIBisxdigit() { _LIB_notyet(); }
void LIBisalnum() { _LIB_notyet(); }
void LIBisgraph() { _LIB_notyet(); }
void LIBiscntrl() { _LIB_notyet(); }
void LIBispunct() { _LIB_notyet(); }
void LIBisprint() { _LIB_notyet(); }
void LIBisspace() { _LIB_notyet(); }
void LIBstrcpy() { _LIB_notyet(); }
void LIBstrncpy() { _LIB_notyet(); }
void LIBstrcat() { _LIB_notyet(); }
void LIBstrcmp() { _LIB_notyet(); }
void LIBstrbeg() { _LIB_notyet(); }
void LIBstrlen() { _LIB_notyet(); }
void LIBstrchr() { _LIB_notyet(); }
void LIBmemset() { _LIB_notyet(); }
void LIBmemcpy() { _LIB_notyet(); }
// lib/heap.cpp defines this call together with LIBcalloc, LIBfree, LIBcoreleft, LIBrealloc and
// Malloc, so the six entries have to leave together.
void LIBmalloc() { _LIB_notyet(); }
void LIBcalloc() { _LIB_notyet(); }
void LIBfree() { _LIB_notyet(); }
void LIBcoreleft() { _LIB_notyet(); }
void LIBlongset() { _LIB_notyet(); }
void LIBlongcpy() { _LIB_notyet(); }
void LIBlongtst() { _LIB_notyet(); }
void LIBlongcmp() { _LIB_notyet(); }
void LIBlongadd() { _LIB_notyet(); }
void LIBlongsub() { _LIB_notyet(); }
void LIBlongmul() { _LIB_notyet(); }
void LIBlongdiv() { _LIB_notyet(); }
void LIBlongshl() { _LIB_notyet(); }
void LIBlongshr() { _LIB_notyet(); }
void LIBltoa() { _LIB_notyet(); }
void LIBatol() { _LIB_notyet(); }
void LIBmin() { _LIB_notyet(); }
void LIBmax() { _LIB_notyet(); }
void LIBabs() { _LIB_notyet(); }
void LIBsqrt() { _LIB_notyet(); }
void LIBtoupper() { _LIB_notyet(); }
void LIBtolower() { _LIB_notyet(); }
void LIBstrupr() { _LIB_notyet(); }
void LIBstrlwr() { _LIB_notyet(); }
void LIBconcat() { _LIB_notyet(); }
void LIBmemchr() { _LIB_notyet(); }
void LIBmemcmp() { _LIB_notyet(); }
void LIBstpcpy() { _LIB_notyet(); }
void LIBstrdup() { _LIB_notyet(); }
void LIBstrrev() { _LIB_notyet(); }
void LIBstrset() { _LIB_notyet(); }
void LIBstrstr() { _LIB_notyet(); }
void LIBrealloc() { _LIB_notyet(); }

// Internal services other subsystems call; not built yet either.
#include "lib/lib.h"
// There is no return statement because _LIB_notyet() must not come back; running off the end here
// would be undefined behaviour.
uint16_t _LIBformat_(char *out) { (void)out; _LIB_notyet(); }
// A caller such as LIBstrdup never sees a 0 from here, so it cannot mistake the missing heap for a
// full one.
uint16_t Malloc(uint16_t size) { (void)size; _LIB_notyet(); }
