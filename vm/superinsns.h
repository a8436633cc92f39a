// The superinstruction table of the fast tier, expanded at compile time from
// the families of vm/superinsns.def: every pattern's opcodes, grouped by
// first opcode so the decoder looks at the few that can match.
#pragma once
#include <cstdint>

#include "vm/opcodes.h"

enum { KT_SUPER_MAX = 768 };  // handlers generated; the table must fit

struct KT_SuperTable {
    uint16_t count;
    uint8_t len[KT_SUPER_MAX];     // instructions in the pattern, 2 to 4
    uint8_t op[KT_SUPER_MAX][4];   // their opcodes
    uint8_t bytes[KT_SUPER_MAX];   // code bytes the pattern covers
    uint16_t first[257];           // patterns of first opcode c: first[c] .. first[c+1]-1
    bool bad;                      // a row breaks the rules (see the .def)
    unsigned seen;                 // patterns the rows made
};

// Whether word is one of the blank-separated words of list.
constexpr bool KT_in_list(const char *list, const char *word) {
    for (unsigned i = 0; list[i];) {
        while (list[i] == ' ') i++;
        unsigned j = 0;
        while (word[j] && list[i + j] == word[j]) j++;
        if (!word[j] && (list[i + j] == ' ' || !list[i + j])) return true;
        while (list[i] && list[i] != ' ') i++;
    }
    return false;
}

// The opcodes of a set: names from the list, modes from the digits.
struct KT_OpSet {
    bool has[256];
};

constexpr KT_OpSet KT_make_set(const char *names, const char *modes) {
    KT_OpSet set{};
    if (!names[0]) return set;
    bool named = false;
    for (unsigned op = 0; op < 256; op++) {
        const KT_OpInfo &info = KT_Ops.op[op];
        bool mode_op = info.group == KT_G_READ || info.group == KT_G_ADDR;
        // A mode operation's eight opcodes share one name: compare it once.
        if (!mode_op || (op & 7) == 0) named = info.name && KT_in_list(names, info.name);
        if (!named) continue;
        bool mode_ok = !mode_op || modes[0] == '*';
        for (unsigned i = 0; mode_op && modes[i]; i++)
            if ((unsigned)(modes[i] - '0') == (op & 7)) mode_ok = true;
        set.has[op] = mode_ok;
    }
    return set;
}

// Never fused: a division (its error names its own address), a port and a
// system call (both hand the registers over).
constexpr bool KT_fusable(unsigned op, bool last) {
    const KT_OpInfo &info = KT_Ops.op[op];
    if (info.group == KT_G_UNDEF) return false;
    if (info.group == KT_G_READ && (op & ~7u) == 0x40) return false;
    if (info.group == KT_G_READ && (op & ~7u) == 0x48) return false;
    if (info.group == KT_G_SINGLE && (info.flow == KT_F_PORT || info.flow == KT_F_SYSCALL)) return false;
    if (!last && info.group == KT_G_SINGLE && info.flow != KT_F_NEXT) return false;
    return true;
}

// The fuzz build (clang, sanitizers and coverage on the whole fast loop)
// takes one pattern in KT_FUZZ_THIN of every family: with all of them one
// compile of vm/cpu.cpp takes a quarter of an hour and 2 GB. Every pattern
// runs the same generated code, and the other builds and their differential
// test have them all.
#ifdef ZOK_FUZZ
enum { KT_FUZZ_THIN = 3 };
#else
enum { KT_FUZZ_THIN = 1 };
#endif

constexpr void KT_add_super(KT_SuperTable &t, const unsigned *ops, unsigned n) {
    if (++t.seen % KT_FUZZ_THIN != 0) return;
    if (t.count >= KT_SUPER_MAX) {
        t.bad = true;
        return;
    }
    unsigned bytes = 0;
    for (unsigned k = 0; k < n; k++) {
        if (!KT_fusable(ops[k], k == n - 1)) t.bad = true;
        t.op[t.count][k] = (uint8_t)ops[k];
        bytes += KT_Ops.op[ops[k]].length;
    }
    t.len[t.count] = (uint8_t)n;
    t.bytes[t.count] = (uint8_t)bytes;
    t.count++;
}

struct KT_SuperRow {
    KT_OpSet set[4];
    unsigned n;  // sets in the row, 2 to 4
};

// Every combination of the row's sets from set k on, after ops[0..k-1].
constexpr void KT_expand_row(KT_SuperTable &t, const KT_SuperRow &row, unsigned *ops, unsigned k) {
    if (k == row.n) {
        KT_add_super(t, ops, row.n);
        return;
    }
    for (unsigned op = 0; op < 256; op++)
        if (row.set[k].has[op]) {
            ops[k] = op;
            KT_expand_row(t, row, ops, k + 1);
        }
}

// The rows of vm/superinsns.def, their sets made once.
constexpr KT_SuperRow KT_SuperRows[] = {
#define KT_SUPER(n1, m1, n2, m2, n3, m3) \
    {{KT_make_set(n1, m1), KT_make_set(n2, m2), KT_make_set(n3, m3), KT_OpSet{}}, (n3)[0] ? 3u : 2u},
#define KT_SUPER4(n1, m1, n2, m2, n3, m3, n4, m4) \
    {{KT_make_set(n1, m1), KT_make_set(n2, m2), KT_make_set(n3, m3), KT_make_set(n4, m4)}, 4u},
#include "vm/superinsns.def"
};

constexpr KT_SuperTable KT_make_supers() {
    KT_SuperTable t{};
    for (unsigned a = 0; a < 256; a++) {
        t.first[a] = t.count;
        for (const KT_SuperRow &row : KT_SuperRows) {
            if (!row.set[0].has[a]) continue;
            unsigned ops[4] = {a, 0, 0, 0};
            KT_expand_row(t, row, ops, 1);
        }
    }
    t.first[256] = t.count;
    return t;
}

inline constexpr KT_SuperTable KT_Supers = KT_make_supers();
static_assert(!KT_Supers.bad, "vm/superinsns.def: too many patterns, or one fuses what it must not");
