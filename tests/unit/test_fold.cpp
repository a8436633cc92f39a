// Folding a nested program's name in place in the data space: a name that
// wraps past 0xFFFF, and one that fills the whole data space without a NUL,
// which must get no NUL and keep the bytes its folding freed.
#include <gtest/gtest.h>

#include <cstring>

#include "fs/fs.h"
#include "vm/machine.h"

static uint8_t Space[DATA_SIZE];

// Points the data space at Space, filled with fill, for one test.
class Fold : public ::testing::Test {
protected:
    void SetUp() override {
        saved = MemData;
        memset(Space, fill, sizeof Space);
        MemData = Space;
    }
    void TearDown() override { MemData = saved; }
    void put(uint16_t addr, const char *text, size_t len) {
        for (size_t i = 0; i < len; i++) Space[(uint16_t)(addr + i)] = (uint8_t)text[i];
    }
    uint8_t *saved = nullptr;
    uint8_t fill = '#';
};

TEST_F(Fold, NameThatWrapsPastTheTop) {
    put(0xFFFC, "A\\/B\0Q", 6);
    FIXfile(0xFFFC);
    EXPECT_EQ(Space[0xFFFC], 'a');
    EXPECT_EQ(Space[0xFFFD], '/');
    EXPECT_EQ(Space[0xFFFE], 'b');
    EXPECT_EQ(Space[0xFFFF], 0);
    EXPECT_EQ(Space[0], 0);    // the old NUL, past the new one, stays
    EXPECT_EQ(Space[1], 'Q');  // as does what follows the name
    EXPECT_EQ(Space[2], '#');
}

TEST_F(Fold, NameWithoutNulGetsNone) {
    memset(Space, 'X', sizeof Space);
    put(200, "\\\\//", 4);
    FIXfile(100);
    // 65533 bytes written from 100 on, ending at 96: the three bytes the run
    // gave up keep what they held.
    EXPECT_EQ(Space[199], 'x');
    EXPECT_EQ(Space[200], '/');
    EXPECT_EQ(Space[201], 'x');
    EXPECT_EQ(Space[96], 'x');
    EXPECT_EQ(Space[97], 'X');
    EXPECT_EQ(Space[98], 'X');
    EXPECT_EQ(Space[99], 'X');
    EXPECT_EQ(memchr(Space, 0, sizeof Space), nullptr);
}
