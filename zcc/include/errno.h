/* errno.h for zcc. */
#ifndef _ZCC_ERRNO_H
#define _ZCC_ERRNO_H
/* Declares the program's errno variable and its error numbers. */
extern int errno;
#define EDOM 33
#define ERANGE 34
#define ENOENT 2
#define EIO 5
#define EBADF 9
#define ENOMEM 12
#define EINVAL 22
#endif
