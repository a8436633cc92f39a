// Entry-name matching of the directory search: '?' takes one character of
// any kind, a final '*' the whole rest, an inner '*' leaves the rest of the
// pattern at least one character, and bytes compare exactly.
#include <gtest/gtest.h>

#include <string>

#include "fs/dirs.h"

struct MatchCase {
    const char *name;
    const char *pattern;
    int expected;
};

static const MatchCase Cases[] = {
    {"X.C", "*.C", 1},      {"x.c", "*.C", 0},       {"X.CC", "*.C", 0},
    {"FOO1.TXT", "FOO?.TXT", 1}, {"FOO.TXT", "FOO?.TXT", 0}, {"FOO12.TXT", "FOO?.TXT", 0},
    {"A", "A**", 0},        {"AB", "A**", 1},        {"A", "A*", 1},
    {"", "*", 1},           {"", "", 1},             {"A", "", 0},
    {"", "?", 0},           {".", "?", 1},           {"..", "?.", 1},
    {"notes", "*.*", 0},    {"a.b", "*.*", 1},       {".", "*.", 1},
    {"..", "*.", 1},        {"x", "*x", 1},          {"ax", "*x", 1},
    {"abcabd", "*abd", 1},  {"abcabd", "a*b*d", 1},  {"abcabc", "a*b*d", 0},
    {"ab", "a?*", 1},       {"a", "a?*", 0},         {"abc", "*?", 1},       {"a.c", "a.c**", 0},
    {"\xe9t\xe9", "?t?", 1}, {"\xe9T\xe9", "?t?", 0},
};

TEST(Fmatch, PatternTable) {
    for (const MatchCase &c : Cases) {
        EXPECT_EQ(Fmatch(c.name, c.pattern), c.expected) << c.name << " against " << c.pattern;
    }
}

// Many inner stars against a long name that never matches: the answer must
// come out, not an exponential number of retries.
TEST(Fmatch, ManyStarsLongName) {
    std::string name(255, 'a');
    std::string pattern;
    for (int i = 0; i < 60; i++) pattern += "*a";
    EXPECT_EQ(Fmatch(name.c_str(), (pattern + "*b").c_str()), 0);
    EXPECT_EQ(Fmatch(name.c_str(), (pattern + "*").c_str()), 1);
    EXPECT_EQ(Fmatch(name.c_str(), (pattern + "?").c_str()), 1);
}
