// The interpreter's own message formatter.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "vm/host.h"

// Keep cap at 256 or less, the size of out. The copy into std::string stops at the first NUL, so
// the check on n also proves that the returned count leaves the terminator out.
static std::string fmt(size_t cap, const char *f, ...) {
    char out[256];
    va_list args;
    va_start(args, f);
    uint16_t n = _Format_(out, cap, f, args);
    va_end(args);
    EXPECT_EQ(n, std::string(out).size());
    return out;
}

struct FormatCase {
    const char *format;
    int value;
    const char *expected;
};

TEST(MessageFormat, NumbersAndFields) {
    // The width is exact, not a minimum: 123 under %2u keeps its first two digits. The sign goes
    // before the padding, so -5 under %5d is a minus, three spaces and the 5. Values count as 16
    // bits: 0x8000 prints as -32768.
    const FormatCase cases[] = {
        {"%04x", 10, "000A"},     {"%02x", 0xEC, "EC"},  {"%x", 0xBEEF, "BEEF"}, {"%u", 0, "0"},
        {"%o", 8, "10"},          {"%d", -5, "-5"},      {"%05d", -5, "-0005"},  {"%5d", -5, "-   5"},
        {"%2u", 123, "12"},       {"%-4u|", 7, "7   |"},  {"%d", 0x8000, "-32768"}, {"%d", 0x7FFF, "32767"},
        {"%c", 'A', "A"},         {"[%3c]", 'z', "[  z]"}, {"%u", 65535, "65535"},
    };
    for (const FormatCase &c : cases) EXPECT_EQ(fmt(128, c.format, c.value), c.expected) << c.format;
}

TEST(MessageFormat, StringsAndOtherCharacters) {
    EXPECT_EQ(fmt(128, "%s: unable", "prog.zok"), "prog.zok: unable");
    EXPECT_EQ(fmt(128, "<%6s>", "ab"), "<    ab>");
    EXPECT_EQ(fmt(128, "<%-6s>", "ab"), "<ab    >");
    EXPECT_EQ(fmt(128, "<%2s>", "abcdef"), "<ab>");
    EXPECT_EQ(fmt(128, "100%%"), "100%");
    // An unknown conversion yields its own letter, and a lone percent sign at the end yields
    // nothing.
    EXPECT_EQ(fmt(128, "%q"), "q");
    EXPECT_EQ(fmt(128, "end%"), "end");
}

TEST(MessageFormat, LongTextIsCutAtTheBuffer) {
    std::string longer(300, 'x');
    std::string got = fmt(128, "%s!", longer.c_str());
    // One of the 128 bytes is for the NUL, so 127 characters remain and the exclamation mark is
    // lost.
    EXPECT_EQ(got, std::string(127, 'x'));
    EXPECT_EQ(fmt(128, "%200u", 1).size(), 127u);
}

// A width in a message format is at most 1000, however many digits it has.
TEST(MessageFormat, WidthsAreAtMostAThousand) {
    // Larger than the widest result, 1001 characters and a NUL, so that the width limit does the
    // cutting and not the buffer.
    static char out[2048];
    auto wide = [](const char *f, ...) {
        va_list args;
        va_start(args, f);
        uint16_t n = _Format_(out, sizeof out, f, args);
        va_end(args);
        return n;
    };
    EXPECT_EQ(wide("%1000u", 7), 1000u);
    EXPECT_EQ(wide("%1500u", 7), 1000u);
    EXPECT_EQ(wide("%99999999999999999999u|", 7), 1001u);
    // These read what the last call left in out: the right-aligned digit ends the 1000-character
    // field.
    EXPECT_EQ(out[999], '7');
    EXPECT_EQ(out[1000], '|');
}

