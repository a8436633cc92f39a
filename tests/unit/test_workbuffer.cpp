// Normalisation of the path work buffer: separators, doubled slashes and the
// trailing slash that a directory path gets, within the 128-byte buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fs/fs.h"

static uint16_t normalise(const std::string &text, uint8_t flag) {
    memset(DRwork, 'Z', sizeof DRwork);
    memcpy(DRwork, text.c_str(), text.size() + 1);
    return DRworkF(flag);
}

TEST(WorkBuffer, SeparatorsAndTrailingSlash) {
    EXPECT_EQ(normalise("a\\\\b//c", 0), 5u);
    EXPECT_STREQ(DRwork, "a/b/c");
    EXPECT_EQ(normalise("a\\b", 1), 4u);
    EXPECT_STREQ(DRwork, "a/b/");
    EXPECT_EQ(normalise("a/b/", 1), 4u);
    EXPECT_STREQ(DRwork, "a/b/");
    EXPECT_EQ(normalise("", 1), 1u);
    EXPECT_STREQ(DRwork, "/");
}

TEST(WorkBuffer, TrailingSlashThatDoesNotFit) {
    std::string full(BUF_SIZE - 1, 'p');  // 127 characters: no room for a slash
    EXPECT_EQ(normalise(full, 1), 0u);
    EXPECT_EQ(std::string(DRwork), full);
    EXPECT_EQ(normalise(full, 0), BUF_SIZE - 1);
    std::string room(BUF_SIZE - 2, 'p');  // 126: the slash fits
    EXPECT_EQ(normalise(room, 1), BUF_SIZE - 1);
    EXPECT_EQ(std::string(DRwork), room + "/");
}

TEST(WorkBuffer, TextWithoutNulStopsAtTheBuffer) {
    memset(DRwork, 'q', sizeof DRwork);  // no NUL anywhere
    EXPECT_EQ(DRworkF(0), BUF_SIZE - 1);
    EXPECT_EQ(DRwork[BUF_SIZE - 1], 0);
    EXPECT_EQ(std::string(DRwork), std::string(BUF_SIZE - 1, 'q'));
}
