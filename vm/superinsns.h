// The superinstruction table of the fast tier, expanded at compile time from
// the families of vm/superinsns.def: every pattern's opcodes, grouped by
// first opcode so the decoder looks at the few that can match.
#pragma once
#include <cstdint>

#include "vm/opcodes.h"

enum { KT_SUPER_MAX = 640 };  // handlers generated; the table must fit

struct KT_SuperTable {
    uint16_t count;
    uint8_t len[KT_SUPER_MAX];     // instructions in the pattern, 2 or 3
    uint8_t op[KT_SUPER_MAX][3];   // their opcodes
    uint8_t bytes[KT_SUPER_MAX];   // code bytes the pattern covers
    uint16_t first[257];           // patterns of first opcode c: first[c] .. first[c+1]-1
    bool bad;                      // a row breaks the rules (see the .def)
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

constexpr bool KT_in_set(unsigned op, const char *names, const char *modes) {
    const KT_OpInfo &info = KT_Ops.op[op];
    if (!info.name || !KT_in_list(names, info.name)) return false;
    if (info.group != KT_G_READ && info.group != KT_G_ADDR) return true;
    if (modes[0] == '*') return true;
    for (unsigned i = 0; modes[i]; i++)
        if ((unsigned)(modes[i] - '0') == (op & 7)) return true;
    return false;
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

constexpr void KT_add_super(KT_SuperTable &t, unsigned a, unsigned b, int c) {
    if (t.count >= KT_SUPER_MAX) {
        t.bad = true;
        return;
    }
    unsigned n = c < 0 ? 2 : 3;
    bool ok = KT_fusable(a, false) && KT_fusable(b, n == 2) && (n == 2 || KT_fusable((unsigned)c, true));
    if (!ok) t.bad = true;
    t.len[t.count] = (uint8_t)n;
    t.op[t.count][0] = (uint8_t)a;
    t.op[t.count][1] = (uint8_t)b;
    t.op[t.count][2] = (uint8_t)(c < 0 ? 0 : c);
    t.bytes[t.count] = (uint8_t)(KT_Ops.op[a].length + KT_Ops.op[b].length +
                                 (c < 0 ? 0 : KT_Ops.op[c].length));
    t.count++;
}

// The patterns of one row that begin with opcode a.
constexpr void KT_expand_row(KT_SuperTable &t, unsigned a, const char *n1, const char *m1,
                             const char *n2, const char *m2, const char *n3, const char *m3) {
    if (!KT_in_set(a, n1, m1)) return;
    for (unsigned b = 0; b < 256; b++) {
        if (!KT_in_set(b, n2, m2)) continue;
        if (!n3[0]) {
            KT_add_super(t, a, b, -1);
            continue;
        }
        for (unsigned c = 0; c < 256; c++)
            if (KT_in_set(c, n3, m3)) KT_add_super(t, a, b, (int)c);
    }
}

constexpr KT_SuperTable KT_make_supers() {
    KT_SuperTable t{};
    for (unsigned a = 0; a < 256; a++) {
        t.first[a] = t.count;
#define KT_SUPER(n1, m1, n2, m2, n3, m3) KT_expand_row(t, a, n1, m1, n2, m2, n3, m3);
#include "vm/superinsns.def"
    }
    t.first[256] = t.count;
    return t;
}

inline constexpr KT_SuperTable KT_Supers = KT_make_supers();
static_assert(!KT_Supers.bad, "vm/superinsns.def: too many patterns, or one fuses what it must not");
