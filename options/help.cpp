// The help screens. Runs of three or more blanks are stored as one byte
// 0x80 + n; help() expands them.
#include "options/options.h"

#include "vm/host.h"

// Holds the help texts and prints them through help(), which puts a banner before the first screen
// and a dashed line before each later one. HelpSelect() picks the screens for a selector letter
// and Xhelp() shows the general one; both then call Exit(0). The static sl carries the
// first-or-later state between calls, and HelpReset() clears it.
const char Help[] =
    "use:" "\204" "ZOK [options] file[.ZOK] [argumnts]\n"
    "\n"
    "opts:" "\203" "-M" "\212" "- allow liMited libraries" "\223" "[see -?M]\n"
    "" "\210" "-Hpath" "\206" "- override path to HomeDir" "\222" "[see -?H]\n"
    "" "\210" "-Ifile" "\206" "- load more options from file" "\217" "[one per line]\n"
    "*l" "\206" "-DA-Zpath" "\203" "- Configure drive (A-Z) to reference path" "\203" "[see -?D]\n"
    "*l" "\206" "-R" "\212" "- disable filemane Recovert" "\211" "\\" "\203" "only one may be\n"
    "*l" "\206" "-L" "\212" "- translate filenames to Lower case  >  used at a time.\n"
    "*l" "\206" "-U" "\212" "- translate filenames to Upper case /" "\204" "see ZOKLNX.TXT\n"
    "" "\210" "-?A" "\211" "- show All help\n"
    "\n"
    "*l notes options available on Linux only!\n";

const char HlpD[] =
    "Drives:\n"
    "\n"
    "ZOK creates a fairly DOS compatible environment, some OSs (like UNIX)\n"
    "do not have drive letters. -D can be used to make a virtual drive appear\n"
    "which references a host path:\n"
    "" "\204" "eg: -DR/mnt/r" "\207" "=Make /mnt/r appear to be drive R:\n"
    "Unless changed, drive C: is set to reference path: /\n";

// The three "Run by" lines align their "=" at column 48: 4 + 15 + 29 blanks for clicking, 4 + 32 +
// 12 for a path.
const char HlpH[] =
    "ZOK HomeDir:\n"
    "\n"
    "ZOK tracks it's Home directory which is where it will find it's commands, and\n"
    "also what it presents as the environment variable 'ZOK'.\n"
    "" "\204" "This can be set by:\n"
    "" "\210" "The -H option" "\223" "-Hpath\n"
    "" "\210" "ZOK environment variable" "\210" "ZOK=path ; export ZOK\n"
    "\n"
    "If none of the above, ZOK trys to determine the directory where ZOK lines\n"
    "*if it can* ... argv[0] passed by the OS contains the ZOK executable file\n"
    "name...  on most OSs this will include the full path to that file, but on\n"
    "some OS's the path may be missing..." "\204" "eg: Windows passed argv[0]\n"
    "" "\204" "Run by clicking" "\235" "=full path\n"
    "" "\204" "Run by command specifying a path" "\214" "=specified path\n"
    "" "\204" "Run by name, and found by OS searching PATH =only command name\n"
    "For this reason, it may be a good idea to run ZOK via a script/batch which\n"
    "specifies the full path to the executable.\n";

const char HlpL[] =
    "Allow Limited:\n"
    "\n"
    "On some ports of ZOK, I was unable to fully implement all details of the\n"
    "built in Quill library. The -M cause those library capabilities to become\n"
    "\"no operation\", otherwise ZOK willl halt with a message.\n";
// Shown once per process, before the first screen.
static const char Pmsg[] =
    "ZOK - interpreter for Quill program files, Linux edition\n"
    "Runs compiled .ZOK programs on this terminal.\n"
    "\n";

static uint8_t sl;  // 0 until the first screen; then the separator's length + 1

void help(const char *text) {
    if (!sl) {
        Ps(Pmsg);
        // Gives 74 dashes, as the loop below starts at 1; the value must stay nonzero and fit in 8
        // bits.
        sl = 75;
    } else {
        for (int i = 1; i < sl; i++) Pc('-');
        Pc('\n');
    }
    for (; *text; text++) {
        // Plain char may be signed, which would make the blank count below wrong. Texts must stay
        // ASCII, since any byte above 0x80 turns into blanks: \204 is 0x84 and prints 4.
        unsigned char ch = (unsigned char)*text;
        if (ch & 0x80)
            for (unsigned n = ch - 0x80u; n; n--) Pc(' ');
        else
            Pc(ch);
    }
}

void Xhelp() {
    help(Help);
    Exit(0);
}

void HelpSelect(char selector) {
    // Folds ASCII lower case to upper, so 'd' (100) becomes 'D' (68).
    switch (selector >= 'a' && selector <= 'z' ? selector - 32 : selector) {
    case 'A':
        help(Help);
        help(HlpD);
        help(HlpH);
        help(HlpL);
        break;
    case 'D': help(HlpD); break;
    case 'H': help(HlpH); break;
    // The letter follows the -M option, not the array's name; 'L' falls to the general screen.
    case 'M': help(HlpL); break;
    default: help(Help); break;
    }
    Exit(0);
}

// After this the next help() prints the banner again instead of a separator.
void HelpReset() { sl = 0; }
