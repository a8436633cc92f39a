/* stddef.h for zcc: the machine's int and pointers are 16 bits. */
#ifndef _ZCC_STDDEF_H
#define _ZCC_STDDEF_H
typedef unsigned int size_t;
typedef int ptrdiff_t;
#ifndef __cplusplus
typedef __WCHAR_TYPE__ wchar_t;
#endif
typedef long max_align_t;
#define NULL ((void *)0)
#define offsetof(type, member) __builtin_offsetof(type, member)
#endif
