// Console: terminal mode and keyboard, screen output, the line editor.
#pragma once
#include <cstdint>

// Start-up of the console: signal handlers that give the terminal back to
// the user on every way out (and across a stop), plus an exit hook.
void ConsoleInit();

// Terminal mode (async-signal-safe). Each changes the terminal only when zok
// may: standard input is a terminal and zok is not in the background on it.
void TermInit();        // notes whether standard input is a terminal
void TermRaw();         // applies raw mode when KBflag asks for it
void TermUser();        // gives the user's settings back if zok changed them
bool TermHoldsRaw();    // the terminal holds zok's raw settings
bool TermBackground();  // another process group is in the terminal's foreground

// Sleeps ms milliseconds (standard output is flushed first, so what the
// program wrote is on the screen during the pause); returns the host result.
int USsleep(uint16_t ms);

// Clears the look-ahead, the end-of-input mark, the tracked position and the
// insert mode. Used only by the fuzz harness between inputs.
void ConsoleReset();

// Keyboard.
enum { KVAL_COUNT = 29 };
extern const int32_t Kval2[KVAL_COUNT];  // key codes of the special keys
extern uint8_t KBpend;                   // byte read ahead, 0 = none
void KBtty();                            // enters raw mode unless already in it
uint8_t KBhit();                         // pending byte or 0; never waits
uint8_t KBget1();                        // waits for a key byte and takes it
uint8_t KBget2();                        // next byte of a sequence, 0 after ~450 ms
bool ISvcc(uint8_t b);                   // '0'-'9' and ';'
uint16_t Vkey();                         // waits for a keystroke and decodes it

// Screen: 80 x 25, tracked cursor position.
extern uint16_t Vxpos, Vypos;
extern const uint8_t VCtr[16];  // program colour -> terminal colour
void Vputc(uint8_t b);
void Vputs(const char *text);
void Vgotoxy(uint16_t x, uint16_t y);
void VFcolor(uint8_t c);
void VBcolor(uint8_t c);
void Vcolor(uint8_t attr);

// Line editor.
extern uint8_t VgsIns;  // insert mode when not 0
// Edits the text at data address text in a field at the tracked position.
uint16_t Vgets(uint16_t text, uint16_t lengthword);
