// The option pass of start-up.
#include "options/options.h"

#include "vm/host.h"

uint8_t Opt;

// Until option parsing is built, options before the program-file name are
// skipped; the first argument that does not begin with '-' names the program.
int OptionPass(int argc, char **argv) {
    for (int i = 1; i < argc; i++)
        if (argv[i][0] != '-') return i;
    Xhelp();
}

void ResolveMode() {
    switch (Opt & (OPT_RECOVER | OPT_LOWER | OPT_UPPER)) {
    case 0: Opt |= OPT_RECOVER; break;
    case OPT_RECOVER: Opt &= (uint8_t)~OPT_RECOVER; break;
    case OPT_LOWER:
    case OPT_UPPER: break;
    default: Xhelp();
    }
}
