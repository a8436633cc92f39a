/* assert.h for zcc: a failed assertion prints its text, file and line on
   standard error and ends the program as abort() does. */
#undef assert
#ifdef NDEBUG
#define assert(e) ((void)0)
#else
void __zc_assert_fail(const char *expr, const char *file, int line);
#define assert(e) ((e) ? (void)0 : __zc_assert_fail(#e, __FILE__, __LINE__))
#endif
#ifndef __cplusplus
#define static_assert _Static_assert
#endif
