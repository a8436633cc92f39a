/* setjmp.h for zcc: the machine's own jump buffer (code address and stack
   pointer). setjmp is the system call itself, made where it is written. */
#ifndef _ZCC_SETJMP_H
#define _ZCC_SETJMP_H
typedef unsigned int jmp_buf[2];
int setjmp(jmp_buf env) __asm__("__zok_sys_setjmp") __attribute__((returns_twice));
_Noreturn void longjmp(jmp_buf env, int value);
#endif
