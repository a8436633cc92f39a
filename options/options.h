// Start-up options, option files, the home directory and the help screens.
#pragma once
#include <cstdint>

// The option byte.
enum {
    OPT_LIMITED = 0x01,  // -M: limited library functions may run
    OPT_RECOVER = 0x02,  // -R while parsing; file-name recovery after resolution
    OPT_LOWER = 0x04,    // -L
    OPT_UPPER = 0x08,    // -U
    OPT_DEBUG = 0x80,    // -$: debug lines
};
extern uint8_t Opt;

// The built-in option area: a 4-byte marker, then 100 bytes of option texts,
// each NUL-terminated; an empty text ends them. All zero as delivered.
enum { ARG_MARKER = 4, ARG_TEXTS = 100, ARG_SIZE = ARG_MARKER + ARG_TEXTS };
extern char _ARG_[ARG_SIZE];

// Parses the option text at Ptr; returns with Ptr at its NUL, or shows a help
// screen or a fatal message and ends the process.
void CmdArg();
// Reads the option file named in Buffer and applies each of its option texts.
void load_ini();

// Option pass of start-up: built-in area, command line, option file. Returns
// the index in argv of the program-file name; shows the main help screen and
// ends the process when there is none.
int OptionPass(int argc, char **argv);
// Resolves the file-name translation mode from the option bits; an invalid
// combination shows the main help screen.
void ResolveMode();

// Closes an option file left open by a line that ended the process, clears
// the option byte and the help screens' first-screen mark (HelpReset). Used
// only by the fuzz harness between inputs.
void OptionsReset();
void HelpReset();

// Help screens.
extern const char Help[], HlpD[], HlpH[], HlpL[];
void help(const char *text);
[[noreturn]] void Xhelp();
// Shows the screens a -? selector asks for and ends the process with status 0.
[[noreturn]] void HelpSelect(char selector);
