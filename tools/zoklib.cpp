// zoklib: writes the library reference ZOKLIB.TXT from the system-call table
// (numbers, names, argument and result kinds) and the per-call texts.
//
//   zoklib INTRO CALLS > ZOKLIB.TXT
//
// CALLS holds one entry per call: a line "@N name, name, ..." naming the
// call's arguments in push order, then its text. The run fails, and says
// why on standard error, when a call has no entry or two, or when an entry
// names more or fewer arguments than the table lists kinds for.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vm/syscall_kinds.h"

static const int CALLS = sizeof LibKinds / sizeof LibKinds[0];
static const size_t WIDTH = 78;
static const char *INDENT = "      ";

static std::vector<std::string> ArgNames[CALLS];
static std::string Texts[CALLS];
static bool Seen[CALLS];
static int Failures;

static void complain(const char *what, int number, const std::string &detail) {
    fprintf(stderr, "zoklib: call %d: %s%s\n", number, what, detail.c_str());
    Failures++;
}

static std::string trim(const std::string &s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

static bool read_file(const char *path, std::string &out) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Starts the entry of "@N names".
static int start_entry(const std::string &line) {
    char *end;
    long n = strtol(line.c_str() + 1, &end, 10);
    if (end == line.c_str() + 1 || n < 0 || n >= CALLS) {
        fprintf(stderr, "zoklib: bad entry line '%s'\n", line.c_str());
        Failures++;
        return -1;
    }
    if (Seen[n]) complain("documented twice", (int)n, "");
    Seen[n] = true;
    std::string rest = trim(end);
    std::stringstream names(rest);
    std::string name;
    while (!rest.empty() && std::getline(names, name, ',')) ArgNames[n].push_back(trim(name));
    return (int)n;
}

static void read_calls(const std::string &text) {
    std::stringstream in(text);
    std::string line;
    int current = -1;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '#') continue;
        if (!line.empty() && line[0] == '@') {
            current = start_entry(line);
            continue;
        }
        if (current >= 0) Texts[current] += line + "\n";
    }
}

// Writes "label" and the items separated by ", ", wrapping at WIDTH.
static void print_wrapped(const std::string &label, const std::vector<std::string> &items) {
    std::string line = INDENT + label;
    for (size_t i = 0; i < items.size(); i++) {
        std::string item = items[i] + (i + 1 < items.size() ? "," : "");
        if (line.size() + 1 + item.size() > WIDTH && line.size() > strlen(INDENT) + label.size()) {
            printf("%s\n", line.c_str());
            line = std::string(strlen(INDENT) + label.size(), ' ') + item;
        } else {
            line += (line.size() == strlen(INDENT) + label.size() ? "" : " ") + item;
        }
    }
    printf("%s\n", line.c_str());
}

static void print_call(int n) {
    const SyscallKinds &k = LibKinds[n];
    printf("\n%4d  %s\n", n, k.name);
    int count = SyscallArgCount(k);
    std::vector<std::string> args;
    for (int i = 0; i < count; i++) {
        std::string name = i < (int)ArgNames[n].size() ? ArgNames[n][i] : "?";
        args.push_back(name + " (" + ArgKindName[k.args[i]] + ")");
    }
    if (count == 0) args.push_back("nothing");
    if (count > 0 && ArgKindIsVariadic(k.args[count - 1]))
        args.back() += "; ACC = the number of words pushed";
    print_wrapped("push:   ", args);
    printf("%sACC:    %s\n", INDENT, ResultKindName[k.result]);
    std::stringstream text(Texts[n]);
    std::string line;
    while (std::getline(text, line)) printf("%s%s\n", line.empty() ? "" : INDENT, line.c_str());
}

int main(int argc, char **argv) {
    std::string intro, calls;
    if (argc != 3 || !read_file(argv[1], intro) || !read_file(argv[2], calls)) {
        fprintf(stderr, "usage: zoklib INTRO CALLS > ZOKLIB.TXT\n");
        return 1;
    }
    read_calls(calls);
    for (int n = 0; n < CALLS; n++) {
        if (!Seen[n]) {
            complain("not documented", n, "");
            continue;
        }
        int kinds = SyscallArgCount(LibKinds[n]);
        if ((int)ArgNames[n].size() != kinds)
            complain("argument names do not match the table", n,
                     ": " + std::to_string(ArgNames[n].size()) + " named, " +
                         std::to_string(kinds) + " in the table");
        if (trim(Texts[n]).empty()) complain("has no text", n, "");
    }
    if (Failures) return 1;
    fputs(intro.c_str(), stdout);
    for (int n = 0; n < CALLS; n++) print_call(n);
    return 0;
}
