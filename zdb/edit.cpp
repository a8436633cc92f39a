// Reading the debugger's commands: from a script (-x) line by line, each shown
// after its prompt so that a transcript reads like a session; from a
// terminal with a small line editor: left and right, Home and End (also
// Ctrl-A, Ctrl-E), Backspace and Delete, Ctrl-U, up and down through the
// commands given before, Ctrl-D on an empty line to end.
#include <cstring>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "zdb/zdb.h"

static std::vector<std::string> History;
enum { MAX_LINE = 1000, MAX_HISTORY = 500 };

static bool read_plain(const char *prompt, std::string *line) {
    char text[MAX_LINE + 2];
    if (!fgets(text, sizeof text, CmdIn)) return false;
    size_t len = strlen(text);
    bool whole = len && text[len - 1] == '\n';
    if (whole) text[--len] = 0;
    if (len && text[len - 1] == '\r') text[--len] = 0;
    if (!whole) {  // a line too long for the buffer: the rest is dropped
        int c;
        while ((c = getc(CmdIn)) != EOF && c != '\n') {}
    }
    *line = text;
    fflush(stdout);
    if (CmdEcho) fprintf(CmdOut, "%s%s\n", prompt, text);
    fflush(CmdOut);
    return true;
}

static void redraw(int out, const char *prompt, const std::string &text, size_t cursor) {
    std::string s = "\r" + std::string(prompt) + text + "\x1b[K";
    for (size_t i = text.size(); i > cursor; i--) s += "\b";
    if (write(out, s.data(), s.size()) < 0) {}
}

// One key's bytes: a character, or an escape sequence.
static int read_key(int in, std::string *seq) {
    unsigned char c;
    seq->clear();
    if (read(in, &c, 1) != 1) return -1;
    if (c != 0x1b) return c;
    unsigned char b;
    if (read(in, &b, 1) != 1) return 0x1b;
    *seq += (char)b;
    if (b != '[' && b != 'O') return 0x1b;
    while (read(in, &b, 1) == 1) {
        *seq += (char)b;
        if (b >= 0x40 && b <= 0x7E) break;
    }
    return 0x1b;
}

static bool read_edited(const char *prompt, std::string *line) {
    int in = fileno(CmdIn), out = fileno(CmdOut);
    struct termios saved, raw;
    tcgetattr(in, &saved);  // the program's mode, if it shares the terminal
    raw = saved;
    raw.c_lflag &= (tcflag_t) ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= (tcflag_t) ~(IXON | ICRNL | INLCR);
    raw.c_oflag |= OPOST | ONLCR;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(in, TCSANOW, &raw);
    std::string text;
    size_t cursor = 0, recalled = History.size();
    bool ok = true;
    fflush(stdout);
    fflush(CmdOut);
    redraw(out, prompt, text, cursor);
    for (;;) {
        std::string seq;
        int c = read_key(in, &seq);
        if (c < 0 || (c == 4 && text.empty())) {
            ok = false;
            break;
        }
        if (c == '\r' || c == '\n') break;
        if (c == 0x1b) {
            if (seq == "[D" && cursor > 0) cursor--;
            else if (seq == "[C" && cursor < text.size()) cursor++;
            else if (seq == "[H" || seq == "OH" || seq == "[1~") cursor = 0;
            else if (seq == "[F" || seq == "OF" || seq == "[4~") cursor = text.size();
            else if (seq == "[3~" && cursor < text.size()) text.erase(cursor, 1);
            else if ((seq == "[A" && recalled > 0) || (seq == "[B" && recalled < History.size())) {
                recalled += seq == "[A" ? -1 : 1;
                text = recalled < History.size() ? History[recalled] : "";
                cursor = text.size();
            }
        } else if (c == 1) {
            cursor = 0;
        } else if (c == 5) {
            cursor = text.size();
        } else if (c == 21) {
            text.erase(0, cursor);
            cursor = 0;
        } else if ((c == 127 || c == 8) && cursor > 0) {
            text.erase(--cursor, 1);
        } else if (c >= 0x20 && c < 0x7F && text.size() < MAX_LINE) {
            text.insert(cursor++, 1, (char)c);
        }
        redraw(out, prompt, text, cursor);
    }
    if (write(out, "\r\n", 2) < 0) {}
    tcsetattr(in, TCSANOW, &saved);
    if (!ok) return false;
    if (!text.empty() && (History.empty() || History.back() != text)) {
        History.push_back(text);
        if (History.size() > MAX_HISTORY) History.erase(History.begin());
    }
    *line = text;
    return true;
}

bool ReadCommand(const char *prompt, std::string *line) {
    if (!CmdEcho && isatty(fileno(CmdIn)) && isatty(fileno(CmdOut))) return read_edited(prompt, line);
    if (!CmdEcho) {
        fflush(stdout);
        fputs(prompt, CmdOut);
        fflush(CmdOut);
    }
    return read_plain(prompt, line);
}
