/* zok.h: the rest of the machine for C programs: screen, colours, cursor,
   keys, the line editor, the RAM drive, far segments, directory search,
   nested programs and delays. Each is the system call of the same name;
   arguments are passed in the order written. */
#ifndef _ZCC_ZOK_H
#define _ZCC_ZOK_H
/* Any system call by name: __zok_sys_NAME(arguments...) with NAME as in the
   machine's table, e.g. __zok_sys_Vclscr(). */
int __zok_sys_Vclscr(void);
int __zok_sys_Vcleol(void);
int __zok_sys_Vcleos(void);
int __zok_sys_Vopen(void);
int __zok_sys_Vclose(void);
int __zok_sys_Vgotoxy(int x, int y);
int __zok_sys_Vputc(int c);
int __zok_sys_Vputs(const char *s);
int __zok_sys_Vprintf(const char *fmt, ...);
int __zok_sys_Vcolor(int attribute); /* foreground bits 0-3, background 4-7 */
int __zok_sys_VFcolor(int fg);
int __zok_sys_VBcolor(int bg);
int __zok_sys_Vcursor(int shape);
int __zok_sys_Vgets(char *buf, unsigned *length_word);
int __zok_sys_Vgetc(void);
int __zok_sys_kbget(void);
int __zok_sys_kbhit(void);
int __zok_sys_kbtst(void);
int __zok_sys_beep(void);
int __zok_sys_delay(unsigned ms);
int __zok_sys_RDsetup(int drive_letter, unsigned sectors);
int __zok_sys_alloc_seg(unsigned paragraphs);
int __zok_sys_free_seg(int seg);
int __zok_sys_resize_seg(unsigned paragraphs, int seg);
int __zok_sys_poke(int seg, unsigned offset, int byte);
int __zok_sys_pokew(int seg, unsigned offset, unsigned word);
int __zok_sys_peek(int seg, unsigned offset);
unsigned __zok_sys_peekw(int seg, unsigned offset);
int __zok_sys_findfirst(const char *pattern, void *record, int attribute_mask);
int __zok_sys_findnext(void *record);
int __zok_sys_exec(const char *program, const char *arguments);
int __zok_sys_chdir(const char *dir);
int __zok_sys_mkdir(const char *dir);
int __zok_sys_rmdir(const char *dir);
int __zok_sys_get_drive(void);
int __zok_sys_set_drive(int drive);
unsigned __zok_sys_coreleft(void);
int __zok_sys_setCapture(int stream);
#endif
