// The kinds of the system-call table: every call has a result kind and a
// well-formed argument list, in the push order a tracer decodes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "vm/syscall_kinds.h"
#include "vm/syscalls.h"

TEST(SyscallKinds, EveryCallHasKindsInTableOrder) {
    ASSERT_EQ(sizeof LibKinds / sizeof LibKinds[0], (size_t)LIB_COUNT);
    for (int n = 0; n < LIB_COUNT; n++) {
        const SyscallKinds &k = LibKinds[n];
        SCOPED_TRACE("call " + std::to_string(n));
        EXPECT_EQ(k.number, n);
        EXPECT_STREQ(k.name, LibFuns[n].name);
        EXPECT_LT(k.result, R_KIND_COUNT);
        int count = SyscallArgCount(k);
        EXPECT_EQ(k.args[count], A_END);
        for (int i = 0; i < count; i++) {
            EXPECT_GT(k.args[i], A_END);
            EXPECT_LT(k.args[i], A_KIND_COUNT);
            EXPECT_STRNE(ArgKindName[k.args[i]], "");
            // Only the last argument can stand for the variadic rest, and a
            // variadic call has its fixed arguments and the format first.
            if (ArgKindIsVariadic(k.args[i])) {
                EXPECT_EQ(i, count - 1);
            }
        }
        EXPECT_NE(k.args[count ? count - 1 : 0], A_UNUSED);
    }
}

TEST(SyscallKinds, ArgumentsAreInPushOrder) {
    // fopen(name, mode): both texts, the stream or 0 back.
    EXPECT_EQ(LibKinds[2].result, R_STREAM);
    EXPECT_EQ(SyscallArgCount(LibKinds[2]), 2);
    // fgets(buffer, size, stream): the stream is pushed last, so it is slot 0.
    EXPECT_EQ(LibKinds[17].args[0], A_BUF);
    EXPECT_EQ(LibKinds[17].args[2], A_STREAM);
    // fprintf(stream, format, values...).
    EXPECT_EQ(LibKinds[20].args[0], A_STREAM);
    EXPECT_EQ(LibKinds[20].args[1], A_FMT);
    EXPECT_EQ(LibKinds[20].args[2], A_VALUES);
    // freopen reads slots 3, 2 and 0: the third word pushed is not read.
    EXPECT_EQ(LibKinds[132].args[2], A_UNUSED);
    EXPECT_EQ(SyscallArgCount(LibKinds[132]), 4);
    // copy_seg takes the destination in slot 0: it is pushed last, the count first.
    EXPECT_EQ(SyscallArgCount(LibKinds[135]), 5);
    EXPECT_EQ(LibKinds[135].args[0], A_COUNT);
    EXPECT_EQ(LibKinds[135].args[4], A_SEG);
    // find_first reads eight slots, the deepest of any call.
    EXPECT_EQ(SyscallArgCount(LibKinds[107]), 8);
    EXPECT_EQ(LibKinds[107].args[0], A_TEXT);
    // The calls that do not come back.
    for (int n : {1, 101, 104, 138, 139, 140, 141}) EXPECT_EQ(LibKinds[n].result, R_NORETURN) << n;
    EXPECT_EQ(LibKinds[76].result, R_RESUME);
}
