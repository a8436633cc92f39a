// zcc's back end: selects machine instructions for LLVM IR.
//
// Every SSA value lives in a stack slot of its function's frame (one word per
// 16 bits); ACC and INDEX carry values between neighbouring instructions, and
// the caches AccV/IdxV remember what they hold so that a value just stored is
// not loaded again. The frame layout and calling convention are described in
// docs/zcc.md.
#include "zcc/codegen.h"

#include "tools/isa.h"

#include <llvm-c/DebugInfo.h>
#include <llvm-c/Target.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

// ---- Module-wide state ----

static LLVMModuleRef Mod;
static LLVMTargetDataRef TD;
static Program *Prog;
static std::vector<Item> *Out;
static bool Failed;
static bool LineInfo;
static std::map<LLVMValueRef, std::string> SymName;
static std::set<std::string> UsedNames;
static std::deque<LLVMValueRef> Work;
static int LabelCount;
static unsigned ByvalKind;

// ---- Per-function state ----

static std::unordered_map<LLVMValueRef, int> Slot;      // frame offset of a value
static std::unordered_map<LLVMValueRef, int> ArgAt;     // argument offset above the return address
static std::unordered_map<LLVMValueRef, int> AllocaAt;  // frame offset of an alloca's storage
static std::unordered_set<LLVMValueRef> Folded;         // address folded into its loads and stores
static std::unordered_set<LLVMValueRef> Fused;          // compare evaluated by its branch or select
static std::unordered_map<LLVMBasicBlockRef, std::string> BlockName;
static std::unordered_map<LLVMBasicBlockRef, int> BlockIndex;  // place in the function's layout
static int Frame;        // frame size below the return address
static int Depth;        // bytes pushed since the body's SP
static int TempBase, TempUsed, MaxTemp;
static int ByvalNext;    // next byval copy area (pass-deterministic)
static int FixedArgBytes;
static LLVMValueRef CurInst;
static LLVMValueRef CurFn;
static intptr_t AccKey = 0;  // what ACC holds: key of value/temp and word, 0 = unknown
static int AccWord;
static intptr_t IdxKey = 0;  // what INDEX holds
static std::vector<std::vector<Item>> Stubs;
// A value left in ACC for its only user, the next instruction; its slot is
// written only if something else comes first (see store_acc).
static LLVMValueRef PendingV;
static std::unordered_set<LLVMValueRef> Forward;
static std::string LastLine;

// ---- Messages ----

static void fail(const std::string &what)
{
    if (Failed)
        return;
    Failed = true;
    unsigned len = 0, line = 0;
    const char *file = nullptr;
    if (CurInst) {
        file = LLVMGetDebugLocFilename(CurInst, &len);
        line = LLVMGetDebugLocLine(CurInst);
    }
    if (file && line)
        fprintf(stderr, "%.*s:%u: error: %s\n", (int)len, file, line, what.c_str());
    else if (CurFn) {
        size_t n;
        const char *name = LLVMGetValueName2(CurFn, &n);
        fprintf(stderr, "zcc: error: in function '%.*s': %s\n", (int)n, name, what.c_str());
    } else
        fprintf(stderr, "zcc: error: %s\n", what.c_str());
    if (CurInst && getenv("ZCC_DEBUG")) {
        char *text = LLVMPrintValueToString(CurInst);
        fprintf(stderr, "zcc: at %s\n", text);
        LLVMDisposeMessage(text);
    }
}

static std::string value_name(LLVMValueRef v)
{
    size_t n;
    const char *s = LLVMGetValueName2(v, &n);
    std::string r(s, n);
    if (!r.empty() && r[0] == 1)
        r.erase(0, 1);
    return r;
}

// ---- Items ----

static Ref num(long v)
{
    Ref r;
    r.off = v;
    return r;
}

static Ref symref(const std::string &s, long off = 0)
{
    Ref r;
    r.sym = s;
    r.off = off;
    return r;
}

static void forget_acc() { AccKey = 0; }
static void forget_index() { IdxKey = 0; }

// Instructions that leave ACC or INDEX alone; everything else forgets.
static bool keeps_acc(const std::string &m)
{
    return m == "st" || m == "stb" || m == "sti" || m == "ldi" || m == "lea" || m == "pusha" ||
           m == "pushi" || m == "subsp" || m == "addsp" || m == "jmp" || m == "jz" ||
           m == "jnz" || m == "tai" || m == "switch" || m == "tas";
}

static bool keeps_index(const std::string &m)
{
    return !(m == "ldi" || m == "lea" || m == "tai" || m == "iadd" || m == "call" ||
             m == "sys" || m == "jmpa");
}

static void flush_pending();

// Appends an item; what it does to ACC and INDEX decides what they still hold.
static void emit(ItemKind kind, const char *mn, int mode, const Ref &r)
{
    flush_pending();
    Item it;
    it.kind = kind;
    it.mnem = mn;
    it.mode = mode;
    it.ref = r;
    Out->push_back(it);
    if (kind == IT_LABEL || !keeps_acc(mn))
        forget_acc();
    if (kind == IT_LABEL || !keeps_index(mn))
        forget_index();
    if (!strcmp(mn, "pusha") || !strcmp(mn, "pushi"))
        Depth += 2;
}

static void moded(const char *mn, int mode, Ref r = Ref()) { emit(IT_MODED, mn, mode, r); }
static void single(const char *mn, Ref r = Ref()) { emit(IT_SINGLE, mn, 0, r); }
static void label(const std::string &name) { emit(IT_LABEL, "", 0, symref(name)); }

static std::string new_label() { return "L" + std::to_string(++LabelCount); }

static void addsp(int n)
{
    while (n > 0) {
        int k = n > 255 ? 255 : n;
        single("addsp", num(k));
        n -= k;
        Depth -= k;
    }
}

static void subsp(int n)
{
    while (n > 0) {
        int k = n > 255 ? 255 : n;
        single("subsp", num(k));
        n -= k;
    }
}

// ---- Operands ----

// An operand: a moded address, or a frame offset (`stack`) that becomes
// [sp+n] once the bytes pushed so far are added.
struct Opnd {
    int mode = MODE_IMM;
    Ref ref;
    bool stack = false;
};

static Opnd imm(long v)
{
    Opnd o;
    o.mode = MODE_IMM;
    o.ref = num(v & 0xFFFF);
    return o;
}

static Opnd frame_opnd(long off)
{
    Opnd o;
    o.stack = true;
    o.ref = num(off);
    return o;
}

// Emits a moded operation on `o`. Frame offsets beyond a byte go through
// INDEX (which is lost); ACC survives unless the operation is a load.
static void op(const char *mn, const Opnd &o)
{
    if (!o.stack) {
        moded(mn, o.mode, o.ref);
        return;
    }
    long off = o.ref.off + Depth;
    if (off < 0 || off > 0xFFFF) {
        fail("internal error: frame offset out of range");
        return;
    }
    if (off <= 255) {
        moded(mn, MODE_STKO, num(off));
        return;
    }
    intptr_t acc = AccKey;
    int accw = AccWord;
    if (off <= 510) {
        moded("lea", MODE_STKO, num(255));
        moded(mn, MODE_IDXO, num(off - 255));
    } else {
        bool keep = strcmp(mn, "ld") != 0 && strcmp(mn, "ldb") != 0;
        if (keep)
            moded("st", MODE_DIR, symref("__zcc_t"));
        single("tsa");
        moded("add", MODE_IMM, num(off));
        single("tai");
        if (keep)
            moded("ld", MODE_DIR, symref("__zcc_t"));
        moded(mn, MODE_IDX);
    }
    if (keeps_acc(mn)) {
        AccKey = acc;
        AccWord = accw;
    }
}

// ---- Types ----

bool is_float_type(LLVMTypeRef t)
{
    switch (LLVMGetTypeKind(t)) {
    case LLVMHalfTypeKind:
    case LLVMBFloatTypeKind:
    case LLVMFloatTypeKind:
    case LLVMDoubleTypeKind:
    case LLVMX86_FP80TypeKind:
    case LLVMFP128TypeKind:
    case LLVMPPC_FP128TypeKind: return true;
    default: return false;
    }
}

static long type_size(LLVMTypeRef t) { return (long)LLVMABISizeOfType(TD, t); }

// Width in bits of an integer (16 for a pointer), 0 for other types.
static int int_width(LLVMTypeRef t)
{
    if (LLVMGetTypeKind(t) == LLVMIntegerTypeKind)
        return (int)LLVMGetIntTypeWidth(t);
    if (LLVMGetTypeKind(t) == LLVMPointerTypeKind)
        return 16;
    return 0;
}

// {i64, i1}: the result of a 64-bit *.with.overflow intrinsic, 10 bytes in
// its slot. It lives only between the call and its extractvalues.
static bool overflow_pair(LLVMTypeRef t)
{
    if (LLVMGetTypeKind(t) != LLVMStructTypeKind || LLVMCountStructElementTypes(t) != 2)
        return false;
    LLVMTypeRef v = LLVMStructGetTypeAtIndex(t, 0), f = LLVMStructGetTypeAtIndex(t, 1);
    return LLVMGetTypeKind(v) == LLVMIntegerTypeKind && LLVMGetIntTypeWidth(v) == 64 &&
           LLVMGetTypeKind(f) == LLVMIntegerTypeKind && LLVMGetIntTypeWidth(f) == 1;
}

static int type_words(LLVMTypeRef t)
{
    switch (LLVMGetTypeKind(t)) {
    case LLVMFloatTypeKind: return 2;
    case LLVMDoubleTypeKind: return 4;
    case LLVMIntegerTypeKind: {
        int w = (int)LLVMGetIntTypeWidth(t);
        if (w != 1 && w != 8 && w != 16 && w != 32 && w != 64) {
            fail("integers of " + std::to_string(w) + " bits are not supported");
            return 1;
        }
        return (w + 15) / 16;
    }
    case LLVMPointerTypeKind: return 1;
    case LLVMVoidTypeKind: return 0;
    case LLVMVectorTypeKind: fail("vector types are not supported"); return 1;
    case LLVMStructTypeKind:
    case LLVMArrayTypeKind: {
        // Kept in the slot in its memory layout.
        long size = (long)LLVMABISizeOfType(TD, t);
        if (size > 8 && !overflow_pair(t)) {
            fail("aggregate values of more than 8 bytes outside memory are not supported");
            return 1;
        }
        return (int)((size + 1) / 2);
    }
    default:
        fail(is_float_type(t) ? "this floating-point type is not supported (float and double are)"
                              : "this type is not supported");
        return 1;
    }
}

static int value_words(LLVMValueRef v) { return type_words(LLVMTypeOf(v)); }

// ---- Symbols ----

static std::string make_name(const std::string &prefix, const std::string &raw)
{
    std::string s = prefix;
    for (char c : raw)
        s += (isalnum((unsigned char)c) || c == '_') ? c : '_';
    std::string name = s;
    for (int n = 1; UsedNames.count(name); n++)
        name = s + "_" + std::to_string(n);
    UsedNames.insert(name);
    return name;
}

// Name of a global or function, queued for output the first time it is used.
static std::string use_symbol(LLVMValueRef g)
{
    auto it = SymName.find(g);
    if (it != SymName.end())
        return it->second;
    bool fn = LLVMIsAFunction(g) != nullptr;
    std::string name = make_name(fn ? "f_" : "d_", value_name(g));
    SymName[g] = name;
    Work.push_back(g);
    return name;
}

// ---- Constants ----

static bool const_gep_offset(LLVMValueRef gep, long &off);

static unsigned long long umask(long long v, int w)
{
    return w >= 64 ? (unsigned long long)v : (unsigned long long)v & ((1ULL << w) - 1);
}

static long long sext_w(unsigned long long v, int w)
{
    if (w >= 64)
        return (long long)v;
    unsigned long long m = 1ULL << (w - 1);
    v &= (1ULL << w) - 1;
    return (long long)((v ^ m) - m);
}

static bool const_ref(LLVMValueRef c, Ref &r);
static bool float_bits(LLVMValueRef c, unsigned long long &bits);

// Integer operations on numbers inside constant expressions (they stay
// unfolded when an operand compared addresses).
static bool const_number_op(LLVMValueRef c, Ref &r)
{
    LLVMOpcode opc = LLVMGetConstOpcode(c);
    int w = int_width(LLVMTypeOf(c));
    if (w == 0)
        return false;
    if (opc == LLVMSelect) {
        Ref k;
        if (!const_ref(LLVMGetOperand(c, 0), k) || !k.sym.empty())
            return false;
        return const_ref(LLVMGetOperand(c, (k.off & 1) ? 1 : 2), r);
    }
    if (opc == LLVMTrunc || opc == LLVMZExt || opc == LLVMSExt) {
        Ref a;
        if (!const_ref(LLVMGetOperand(c, 0), a))
            return false;
        if (!a.sym.empty()) {
            r = a;
            return true;
        }
        int from = int_width(LLVMTypeOf(LLVMGetOperand(c, 0)));
        unsigned long long v = opc == LLVMSExt ? (unsigned long long)sext_w(umask(a.off, from), from)
                                               : umask(a.off, from);
        r = num((long)sext_w(umask((long long)v, w), w));
        return true;
    }
    Ref a, b;
    if (!const_ref(LLVMGetOperand(c, 0), a) || !const_ref(LLVMGetOperand(c, 1), b) || !a.sym.empty() ||
        !b.sym.empty())
        return false;
    unsigned long long x = umask(a.off, w), y = umask(b.off, w), v;
    long long sx = sext_w(x, w), sy = sext_w(y, w);
    switch (opc) {
    case LLVMMul: v = x * y; break;
    case LLVMAnd: v = x & y; break;
    case LLVMOr: v = x | y; break;
    case LLVMXor: v = x ^ y; break;
    case LLVMShl: v = y < (unsigned)w ? x << y : 0; break;
    case LLVMLShr: v = y < (unsigned)w ? x >> y : 0; break;
    case LLVMAShr: v = (unsigned long long)(y < (unsigned)w ? sx >> y : (sx < 0 ? -1 : 0)); break;
    case LLVMUDiv: if (!y) return false; v = x / y; break;
    case LLVMURem: if (!y) return false; v = x % y; break;
    case LLVMSDiv: if (!sy || (sy == -1 && sx == sext_w(1ULL << (w - 1), w))) return false; v = (unsigned long long)(sx / sy); break;
    case LLVMSRem: if (!sy || sy == -1) return false; v = (unsigned long long)(sx % sy); break;
    default: return false;
    }
    r = num((long)sext_w(umask((long long)v, w), w));
    return true;
}

// A float or double constant's value on the host.
static double host_double(LLVMValueRef c, unsigned long long bits)
{
    if (LLVMGetTypeKind(LLVMTypeOf(c)) == LLVMFloatTypeKind) {
        float f;
        uint32_t b = (uint32_t)bits;
        memcpy(&f, &b, 4);
        return f;
    }
    double d;
    memcpy(&d, &bits, 8);
    return d;
}

// The bits of a host value as a float (rounded to nearest) or a double.
static unsigned long long host_bits(double d, bool single)
{
    if (single) {
        float f = (float)d;
        uint32_t b;
        memcpy(&b, &f, 4);
        return b;
    }
    unsigned long long bits;
    memcpy(&bits, &d, 8);
    return bits;
}

// A compare of floats or a float converted to an integer, inside a constant
// expression LLVM left unfolded: evaluated as the run-time would.
static bool float_expr_number(LLVMValueRef c, Ref &r)
{
    LLVMOpcode o = LLVMGetConstOpcode(c);
    LLVMValueRef a = LLVMGetOperand(c, 0);
    unsigned long long ab, bb;
    if (!float_bits(a, ab))
        return false;
    double x = host_double(a, ab);
    if (o == LLVMFCmp) {
        LLVMValueRef b = LLVMGetOperand(c, 1);
        if (!float_bits(b, bb))
            return false;
        double y = host_double(b, bb);
        int outcome = x != x || y != y ? 8 : x == y ? 1 : x > y ? 2 : 4;  // LLVM's predicate bits
        r = num((LLVMGetFCmpPredicate(c) & outcome) != 0);
        return true;
    }
    // Toward zero through 64 bits, saturating; NaN gives 0.
    long long v = 0;
    if (o == LLVMFPToSI)
        v = x != x ? 0 : x >= 9223372036854775808.0 ? INT64_MAX : x <= -9223372036854775808.0 ? INT64_MIN : (long long)x;
    else
        v = (long long)(x != x || x <= -1.0 ? 0ULL : x >= 18446744073709551616.0 ? UINT64_MAX : (unsigned long long)x);
    int w = int_width(LLVMTypeOf(c));
    r = num((long)sext_w(umask(v, w), w));
    return true;
}

// Evaluates a constant to a symbol address plus an offset.
static bool const_ref(LLVMValueRef c, Ref &r)
{
    if (LLVMIsABlockAddress(c)) {
        fail("computed goto is not supported");
        r = num(0);
        return true;
    }
    if (LLVMIsAConstantInt(c)) {
        r = num((long)LLVMConstIntGetSExtValue(c));
        return true;
    }
    if (LLVMIsAConstantPointerNull(c) || LLVMIsAUndefValue(c) || LLVMIsAConstantAggregateZero(c)) {
        r = num(0);
        return true;
    }
    if (LLVMIsAGlobalValue(c)) {
        if (LLVMIsAGlobalAlias(c))
            return const_ref(LLVMAliasGetAliasee(c), r);
        r = symref(use_symbol(c));
        return true;
    }
    if (LLVMIsAConstantExpr(c)) {
        switch (LLVMGetConstOpcode(c)) {
        case LLVMGetElementPtr: {
            long off;
            if (!const_gep_offset(c, off) || !const_ref(LLVMGetOperand(c, 0), r))
                return false;
            r.off += off;
            return true;
        }
        case LLVMBitCast: {
            unsigned long long bits;
            if (float_bits(LLVMGetOperand(c, 0), bits)) {  // a float's bits as an integer
                r = num((long)bits);
                return true;
            }
            return const_ref(LLVMGetOperand(c, 0), r);
        }
        case LLVMAddrSpaceCast:
        case LLVMPtrToInt:
        case LLVMIntToPtr:
            return const_ref(LLVMGetOperand(c, 0), r);
        case LLVMZExt:
        case LLVMSExt:
        case LLVMTrunc:
        case LLVMSelect:
        case LLVMMul:
        case LLVMAnd:
        case LLVMOr:
        case LLVMXor:
        case LLVMShl:
        case LLVMLShr:
        case LLVMAShr:
        case LLVMUDiv:
        case LLVMURem:
        case LLVMSDiv:
        case LLVMSRem:
            return const_number_op(c, r);
        case LLVMFCmp:
        case LLVMFPToSI:
        case LLVMFPToUI:
            return float_expr_number(c, r);
        case LLVMICmp: {
            // Addresses compared before layout: the same object compares by
            // offset; distinct objects are unequal.
            Ref a, b;
            if (!const_ref(LLVMGetOperand(c, 0), a) || !const_ref(LLVMGetOperand(c, 1), b))
                return false;
            LLVMIntPredicate p = LLVMGetICmpPredicate(c);
            bool same = a.sym == b.sym;
            if (p == LLVMIntEQ || p == LLVMIntNE) {
                int ew = int_width(LLVMTypeOf(LLVMGetOperand(c, 0)));
                bool eq = same && umask(a.off - b.off, ew ? ew : 16) == 0;
                r = num((p == LLVMIntEQ) == eq);
                return true;
            }
            if (!same)
                return false;
            int w = int_width(LLVMTypeOf(LLVMGetOperand(c, 0)));
            if (w == 0)
                w = 16;
            unsigned long long x = umask(a.off, w), y = umask(b.off, w);
            long long sx = sext_w(x, w), sy = sext_w(y, w);
            bool v = p == LLVMIntULT ? x < y : p == LLVMIntULE ? x <= y : p == LLVMIntUGT ? x > y
                   : p == LLVMIntUGE ? x >= y : p == LLVMIntSLT ? sx < sy : p == LLVMIntSLE ? sx <= sy
                   : p == LLVMIntSGT ? sx > sy : sx >= sy;
            r = num(v);
            return true;
        }
        case LLVMAdd:
        case LLVMSub: {
            Ref a, b;
            if (!const_ref(LLVMGetOperand(c, 0), a) || !const_ref(LLVMGetOperand(c, 1), b))
                return false;
            if (!b.sym.empty() && LLVMGetConstOpcode(c) == LLVMAdd)
                std::swap(a, b);
            if (!b.sym.empty())
                return false;
            r = a;
            r.off += LLVMGetConstOpcode(c) == LLVMAdd ? b.off : -b.off;
            return true;
        }
        default: return false;
        }
    }
    return false;
}

// ---- Values ----

static bool is_const(LLVMValueRef v) { return LLVMIsAConstant(v) != nullptr; }

// A float or double constant expression that LLVM left unfolded because an
// integer in it compares addresses: converted as the run-time would (the
// host's conversions round to nearest even too).
static bool float_expr_bits(LLVMValueRef c, unsigned long long &bits)
{
    LLVMOpcode o = LLVMGetConstOpcode(c);
    LLVMValueRef a = LLVMGetOperand(c, 0);
    bool single = LLVMGetTypeKind(LLVMTypeOf(c)) == LLVMFloatTypeKind;
    double d;
    if (o == LLVMSIToFP || o == LLVMUIToFP) {
        int w = int_width(LLVMTypeOf(a));
        Ref r;
        if (w == 0 || !const_ref(a, r) || !r.sym.empty())
            return false;
        unsigned long long u = umask(r.off, w);
        long long v = sext_w(u, w);
        if (single) {
            float f = o == LLVMSIToFP ? (float)v : (float)u;
            d = f;
        } else {
            d = o == LLVMSIToFP ? (double)v : (double)u;
        }
    } else if (o == LLVMFAdd || o == LLVMFSub || o == LLVMFMul || o == LLVMFDiv || o == LLVMFRem) {
        // each operation in the constant's own type, rounded as the run-time does
        LLVMValueRef b = LLVMGetOperand(c, 1);
        unsigned long long ab, bb;
        if (!float_bits(a, ab) || !float_bits(b, bb))
            return false;
        double x = host_double(a, ab), y = host_double(b, bb);
        if (single) {
            float fx = (float)x, fy = (float)y;
            float f = o == LLVMFAdd ? fx + fy : o == LLVMFSub ? fx - fy : o == LLVMFMul ? fx * fy
                    : o == LLVMFDiv ? fx / fy : std::fmod(fx, fy);
            d = f;
        } else {
            d = o == LLVMFAdd ? x + y : o == LLVMFSub ? x - y : o == LLVMFMul ? x * y : o == LLVMFDiv ? x / y
              : std::fmod(x, y);
        }
    } else if (o == LLVMFNeg || o == LLVMFPTrunc || o == LLVMFPExt) {
        unsigned long long ab;
        if (!float_bits(a, ab))
            return false;
        d = host_double(a, ab);
        if (o == LLVMFNeg)
            d = -d;
    } else {
        return false;
    }
    bits = host_bits(d, single);
    return true;
}

// The IEEE bits of a float or double constant.
static bool float_bits(LLVMValueRef c, unsigned long long &bits)
{
    if (LLVMIsAConstantExpr(c) && is_float_type(LLVMTypeOf(c)))
        return float_expr_bits(c, bits);
    if (!LLVMIsAConstantFP(c))
        return false;
    LLVMBool loses = 0;
    // a float constant is exact as a double, and exact again as a float
    bits = host_bits(LLVMConstRealGetDouble(c, &loses), LLVMGetTypeKind(LLVMTypeOf(c)) == LLVMFloatTypeKind);
    return true;
}

static bool const_word(LLVMValueRef v, int w, long &out)
{
    unsigned long long bits;
    if (float_bits(v, bits)) {
        out = (long)((bits >> (16 * w)) & 0xFFFF);
        return true;
    }
    if (LLVMIsAConstantInt(v)) {
        unsigned long long x = LLVMConstIntGetZExtValue(v);
        out = (long)((x >> (16 * w)) & 0xFFFF);
        int width = int_width(LLVMTypeOf(v));
        if (width < 16)
            out &= (1L << width) - 1;
        return true;
    }
    return false;
}

static intptr_t key_of(LLVMValueRef v) { return (intptr_t)v; }
static intptr_t temp_key(int off) { return -(intptr_t)off - 1; }

// Operand for word `w` of value `v`.
static Opnd val_opnd(LLVMValueRef v, int w)
{
    long k;
    if (const_word(v, w, k))
        return imm(k);
    if (is_const(v)) {
        Ref r;
        if (!const_ref(v, r)) {
            fail("unsupported constant expression");
            return imm(0);
        }
        Opnd o;
        o.mode = MODE_IMM;
        if (w > 0) {
            // Upper words of a widened address or number.
            o.ref = num(r.sym.empty() ? ((r.off >> (16 * w)) & 0xFFFF) : 0);
            return o;
        }
        o.ref = r;
        if (r.sym.empty())
            o.ref.off &= 0xFFFF;
        return o;
    }
    auto s = Slot.find(v);
    if (s != Slot.end()) {
        if (v == PendingV)
            flush_pending();
        return frame_opnd(s->second + 2 * w);
    }
    auto a = ArgAt.find(v);
    if (a != ArgAt.end())
        return frame_opnd(Frame + a->second + 2 * w);
    fail("internal error: value without a home");
    return imm(0);
}

static bool has_slot(LLVMValueRef v) { return Slot.count(v) != 0; }

static void load_acc(LLVMValueRef v, int w)
{
    intptr_t k = key_of(v);
    if (v == PendingV && w == 0) {
        PendingV = nullptr;  // consumed by its only user: the slot is never read
        return;
    }
    if (AccKey == k && AccWord == w && !is_const(v))
        return;
    op("ld", val_opnd(v, w));
    if (!is_const(v)) {
        AccKey = k;
        AccWord = w;
    }
}

static void store_acc(LLVMValueRef v, int w)
{
    if (!has_slot(v))
        return;
    if (w == 0 && Forward.count(v)) {
        flush_pending();
        PendingV = v;
        AccKey = key_of(v);
        AccWord = 0;
        return;
    }
    op("st", val_opnd(v, w));
    AccKey = key_of(v);
    AccWord = w;
}

static void flush_pending()
{
    if (!PendingV)
        return;
    LLVMValueRef v = PendingV;
    PendingV = nullptr;
    op("st", frame_opnd(Slot[v]));
    AccKey = key_of(v);
    AccWord = 0;
}

static int temp(int bytes)
{
    int off = TempBase + TempUsed;
    TempUsed += bytes;
    if (TempUsed > MaxTemp)
        MaxTemp = TempUsed;
    return off;
}

static void load_temp(int t)
{
    if (AccKey == temp_key(t) && AccWord == 0)
        return;
    op("ld", frame_opnd(t));
    AccKey = temp_key(t);
    AccWord = 0;
}

static void store_temp(int t)
{
    op("st", frame_opnd(t));
    AccKey = temp_key(t);
    AccWord = 0;
}

static void copy_value(LLVMValueRef dst, LLVMValueRef src)
{
    // Values sharing a slot are copied already (a select's or phi's operand).
    if (src != PendingV && has_slot(src) && has_slot(dst) && Slot[src] == Slot[dst])
        return;
    int n = value_words(dst);
    for (int w = 0; w < n; w++) {
        load_acc(src, w);
        store_acc(dst, w);
    }
}

// ACC = address of frame offset `off`.
static void frame_address(long off)
{
    single("tsa");
    moded("add", MODE_IMM, num((off + Depth) & 0xFFFF));
}

// ---- Addresses ----

enum { A_SYM, A_FRAME, A_PTR };

struct Addr {
    int kind = A_SYM;
    Ref ref;          // A_SYM: the address
    long off = 0;     // A_FRAME: frame offset; A_PTR: byte offset from the pointer
    Opnd base;        // A_PTR: where the pointer is
    intptr_t key = 0; // A_PTR: cache key of the pointer
};

static bool gep_indices_const(LLVMValueRef gep)
{
    int n = LLVMGetNumOperands(gep);
    for (int i = 1; i < n; i++)
        if (!LLVMIsAConstantInt(LLVMGetOperand(gep, i)))
            return false;
    return true;
}

// Walks the indices of a GEP: constant part in `off`, variable indices with
// their scales in `vars`.
static bool gep_walk(LLVMValueRef gep, long &off, std::vector<std::pair<LLVMValueRef, long>> *vars)
{
    off = 0;
    LLVMTypeRef t = LLVMGetGEPSourceElementType(gep);
    int n = LLVMGetNumOperands(gep);
    for (int i = 1; i < n; i++) {
        LLVMValueRef idx = LLVMGetOperand(gep, i);
        if (i > 1 && LLVMGetTypeKind(t) == LLVMStructTypeKind) {
            unsigned f = (unsigned)LLVMConstIntGetZExtValue(idx);
            off += (long)LLVMOffsetOfElement(TD, t, f);
            t = LLVMStructGetTypeAtIndex(t, f);
            continue;
        }
        // The first index steps over whole objects, later ones into arrays.
        if (i > 1)
            t = LLVMGetElementType(t);
        long scale = type_size(t);
        if (LLVMIsAConstantInt(idx))
            off += (long)LLVMConstIntGetSExtValue(idx) * scale;
        else if (vars)
            vars->push_back({idx, scale});
        else
            return false;
    }
    return true;
}

static bool const_gep_offset(LLVMValueRef gep, long &off) { return gep_walk(gep, off, nullptr); }

static Addr addr_of(LLVMValueRef p)
{
    Addr a;
    if (is_const(p)) {
        Ref r;
        if (!const_ref(p, r))
            fail("unsupported constant address");
        a.kind = A_SYM;
        a.ref = r;
        return a;
    }
    auto al = AllocaAt.find(p);
    if (al != AllocaAt.end()) {
        a.kind = A_FRAME;
        a.off = al->second;
        return a;
    }
    if (Folded.count(p)) {
        LLVMOpcode opc = LLVMGetInstructionOpcode(p);
        Addr b = addr_of(LLVMGetOperand(p, 0));
        if (opc == LLVMGetElementPtr) {
            long off;
            const_gep_offset(p, off);
            if (b.kind == A_SYM)
                b.ref.off += off;
            else
                b.off += off;
        }
        return b;
    }
    a.kind = A_PTR;
    a.base = val_opnd(p, 0);
    a.key = key_of(p);
    return a;
}

static void ensure_index(const Opnd &base, intptr_t key)
{
    if (IdxKey == key && key != 0)
        return;
    intptr_t acc = AccKey;
    int accw = AccWord;
    op("ldi", base);
    AccKey = acc;
    AccWord = accw;
    IdxKey = key;
}

// Makes the byte offsets [off, off+size) of a pointer address reachable by
// [i+n]; an offset out of reach is added into a temporary pointer first.
static void reach(Addr &a, long size)
{
    if (a.kind != A_PTR || (a.off >= 0 && a.off + size <= 256))
        return;
    int t = temp(2);
    op("ld", a.base);
    moded("add", MODE_IMM, num(a.off & 0xFFFF));
    store_temp(t);
    a.base = frame_opnd(t);
    a.key = temp_key(t);
    a.off = 0;
}

// Operand for the byte at offset `at` of an address; sets INDEX if needed.
static Opnd mem_opnd(const Addr &a, long at)
{
    Opnd o;
    if (a.kind == A_SYM) {
        o.mode = MODE_DIR;
        o.ref = a.ref;
        o.ref.off += at;
        if (o.ref.sym.empty())
            o.ref.off &= 0xFFFF;
        return o;
    }
    if (a.kind == A_FRAME)
        return frame_opnd(a.off + at);
    ensure_index(a.base, a.key);
    long off = a.off + at;
    if (off == 0) {
        o.mode = MODE_IDX;
    } else {
        o.mode = MODE_IDXO;
        o.ref = num(off);
    }
    return o;
}

// ACC = the address.
static void addr_value(const Addr &a)
{
    if (a.kind == A_SYM) {
        moded("ld", MODE_IMM, a.ref);
    } else if (a.kind == A_FRAME) {
        frame_address(a.off);
    } else {
        op("ld", a.base);
        if (a.off)
            moded("add", MODE_IMM, num(a.off & 0xFFFF));
    }
}

// Copies `size` bytes between two addresses, word by word.
static void copy_bytes(Addr dst, Addr src, long size)
{
    if (size > 16) {
        // Through the library's block copy: destination, source, count.
        addr_value(dst);
        single("pusha");
        addr_value(src);
        single("pusha");
        moded("ld", MODE_IMM, num(size & 0xFFFF));
        single("pusha");
        single("sys", num(syscall_number("memcpy")));
        addsp(6);
        return;
    }
    reach(dst, size);
    reach(src, size);
    for (long at = 0; at < size; at += 2) {
        bool byte = at + 1 >= size;
        op(byte ? "ldb" : "ld", mem_opnd(src, at));
        op(byte ? "stb" : "st", mem_opnd(dst, at));
    }
}

// ---- Calls ----

static void push_word(LLVMValueRef v, int w)
{
    load_acc(v, w);
    single("pusha");
}

static void push_value(LLVMValueRef v)
{
    for (int w = value_words(v) - 1; w >= 0; w--)
        push_word(v, w);
}

// Result of a call into the value's slot: ACC, ACC+INDEX, or __zcc_ret.
static void take_result(LLVMValueRef r)
{
    if (!has_slot(r))
        return;
    int n = value_words(r);
    if (n == 1) {
        store_acc(r, 0);
    } else if (n == 2) {
        // INDEX holds the high word; a far slot would need INDEX, so it is
        // saved on the stack first.
        single("pushi");
        store_acc(r, 0);
        moded("ld", MODE_POP);
        Depth -= 2;
        store_acc(r, 1);
    } else {
        for (int w = 0; w < n; w++) {
            moded("ld", MODE_DIR, symref("__zcc_ret", 2 * w));
            store_acc(r, w);
        }
    }
}

static int syscall_for_c_name(const std::string &name)
{
    // C functions whose system call does exactly what C asks for.
    static const char *const Same[] = {
        "strlen", "strcpy", "strcat", "strcmp", "strncpy", "strchr", "memset", "memcpy",
        "memcmp", "memchr", "abs", "free", "isalnum", "isalpha",
        "iscntrl", "isdigit", "isgraph", "islower", "isprint", "ispunct", "isupper",
        "isxdigit"};
    for (const char *s : Same)
        if (name == s)
            return syscall_number(s);
    if (name == "memmove")
        return syscall_number("memcpy");
    if (name.compare(0, 10, "__zok_sys_") == 0) {
        int n = syscall_number(name.substr(10));
        if (n < 0 && name.size() > 10 && isdigit((unsigned char)name[10]))
            n = atoi(name.c_str() + 10);
        return n;
    }
    return -1;
}

// The system call behind a declared function, or -1.
static int syscall_of(LLVMValueRef fn)
{
    if (!LLVMIsAFunction(fn) || !LLVMIsDeclaration(fn))
        return -1;
    return syscall_for_c_name(value_name(fn));
}

static void emit_syscall(int number, LLVMValueRef call, int nargs, bool variadic)
{
    int words = 0;
    for (int i = 0; i < nargs; i++) {
        LLVMValueRef a = LLVMGetOperand(call, i);
        push_value(a);
        words += value_words(a);
    }
    if (variadic)
        moded("ld", MODE_IMM, num(words));
    single("sys", num(number));
    addsp(2 * words);
}

static void call_helper(const char *name, LLVMValueRef r, std::vector<LLVMValueRef> args, int extra_temp);

// Pushes the arguments of a call, last first; byval arguments are copied into
// the caller's frame and passed by the copy's address.
static int push_call_args(LLVMValueRef call, int nargs)
{
    int bytes = 0;
    for (int i = nargs - 1; i >= 0; i--) {
        LLVMValueRef a = LLVMGetOperand(call, i);
        LLVMAttributeRef bv = LLVMGetCallSiteEnumAttribute(call, (unsigned)(i + 1), ByvalKind);
        if (bv) {
            LLVMTypeRef t = LLVMGetTypeAttributeValue(bv);
            long size = type_size(t);
            int area = ByvalNext;
            ByvalNext += (int)((size + 1) & ~1L);
            Addr dst;
            dst.kind = A_FRAME;
            dst.off = area;
            copy_bytes(dst, addr_of(a), size);
            frame_address(area);
            single("pusha");
            bytes += 2;
            continue;
        }
        push_value(a);
        bytes += 2 * value_words(a);
    }
    return bytes;
}

static void emit_intrinsic(LLVMValueRef call, const std::string &name);
static void emit_with_overflow(LLVMValueRef call, const std::string &name);
static void emit_binary_wide(LLVMValueRef inst, LLVMOpcode opc, LLVMValueRef a, LLVMValueRef b);

static void emit_call(LLVMValueRef call)
{
    LLVMValueRef callee = LLVMGetCalledValue(call);
    int nargs = (int)LLVMGetNumArgOperands(call);
    if (LLVMIsAInlineAsm(callee)) {
        fail("inline assembly cannot run on this machine");
        return;
    }
    if (LLVMIsAConstantExpr(callee) && LLVMGetConstOpcode(callee) == LLVMBitCast)
        callee = LLVMGetOperand(callee, 0);
    if (LLVMIsAFunction(callee)) {
        std::string name = value_name(callee);
        if (name.compare(0, 5, "llvm.") == 0) {
            emit_intrinsic(call, name);
            return;
        }
        int sys = syscall_of(callee);
        if (sys >= 0) {
            LLVMTypeRef ft = LLVMGetCalledFunctionType(call);
            emit_syscall(sys, call, nargs, LLVMIsFunctionVarArg(ft));
            take_result(call);
            return;
        }
        int bytes = push_call_args(call, nargs);
        single("call", symref(use_symbol(callee)));
        addsp(bytes);
        take_result(call);
        return;
    }
    int bytes = push_call_args(call, nargs);
    std::string back = new_label();
    moded("ld", MODE_IMM, symref(back));
    single("pusha");
    load_acc(callee, 0);
    single("jmpa");
    Depth -= 2;  // the callee's RET takes the return address
    label(back);
    addsp(bytes);
    take_result(call);
}

// The C library's run-time helper `name`, or null after saying it is missing.
static LLVMValueRef runtime_helper(const std::string &name)
{
    LLVMValueRef fn = LLVMGetNamedFunction(Mod, name.c_str());
    if (fn && !LLVMIsDeclaration(fn))
        return fn;
    fail("the run-time helper " + name + " is missing (is the C library linked?)");
    return nullptr;
}

// Frame offset of a copy of value `a` in memory: its slot, its argument, or
// a temporary filled from its words (constants).
static long home_of(LLVMValueRef a)
{
    if (Slot.count(a)) {
        if (a == PendingV)
            flush_pending();
        return Slot[a];
    }
    if (ArgAt.count(a))
        return Frame + ArgAt[a];
    int n = value_words(a);
    int t = temp(2 * n);
    for (int w = 0; w < n; w++) {
        load_acc(a, w);
        op("st", frame_opnd(t + 2 * w));
    }
    return t;
}

// One argument word of a run-time helper call.
struct HelperArg {
    enum Kind { ADDRESS, WORD, NUMBER } kind;
    long home = 0;               // ADDRESS: a frame offset
    LLVMValueRef v = nullptr;    // WORD: word 0 of this value
    long number = 0;             // NUMBER: a constant
};

static HelperArg at_home(long home) { HelperArg h{HelperArg::ADDRESS}; h.home = home; return h; }

// Calls the run-time helper `name` of the C library with the given words,
// pushed last first; a result comes back in ACC (or through an address).
static void call_runtime(const char *name, const std::vector<HelperArg> &args)
{
    LLVMValueRef fn = runtime_helper(name);
    if (!fn)
        return;
    for (int i = (int)args.size() - 1; i >= 0; i--) {
        const HelperArg &a = args[i];
        if (a.kind == HelperArg::ADDRESS)
            frame_address(a.home);
        else if (a.kind == HelperArg::WORD)
            load_acc(a.v, 0);
        else
            moded("ld", MODE_IMM, num(a.number & 0xFFFF));
        single("pusha");
    }
    single("call", symref(use_symbol(fn)));
    addsp(2 * (int)args.size());
}

// Frame offset the result of `r` is written to by a helper: its slot, or a
// temporary when the value is never read.
static long result_home(LLVMValueRef r)
{
    return Slot.count(r) ? Slot[r] : temp(2 * value_words(r));
}

// Calls a run-time helper `void name(T *result, const T *a, ..., [unsigned n])`
// with the addresses of the operands' slots; constants go through temporaries;
// the operand at `count_from` (if any) is passed as a value.
static void call_helper(const char *name, LLVMValueRef r, std::vector<LLVMValueRef> args, int count_from)
{
    std::vector<HelperArg> words;
    words.push_back(at_home(result_home(r)));
    for (size_t i = 0; i < args.size(); i++) {
        if ((int)i == count_from) {
            HelperArg h{HelperArg::WORD};
            h.v = args[i];
            words.push_back(h);
        } else {
            words.push_back(at_home(home_of(args[i])));
        }
    }
    call_runtime(name, words);
}

// A system call on operands passed by address (32-bit multiply and divide):
// the result slot gets a copy of the first operand, then `sys n(&r, &b)`.
static void long_syscall(const char *name, LLVMValueRef r, LLVMValueRef a, LLVMValueRef b)
{
    int rt = Slot.count(r) ? Slot[r] : temp(4);
    for (int w = 0; w < 2; w++) {
        load_acc(a, w);
        op("st", frame_opnd(rt + 2 * w));
    }
    long bh = home_of(b);
    frame_address(rt);
    single("pusha");
    frame_address(bh);
    single("pusha");
    single("sys", num(syscall_number(name)));
    addsp(4);
}

// ---- Compares ----

static const char *cond_op(LLVMIntPredicate p)
{
    switch (p) {
    case LLVMIntSLT: return "lt";
    case LLVMIntSLE: return "le";
    case LLVMIntSGT: return "gt";
    case LLVMIntSGE: return "ge";
    case LLVMIntULT: return "ult";
    case LLVMIntULE: return "ule";
    case LLVMIntUGT: return "ugt";
    case LLVMIntUGE: return "uge";
    default: return nullptr;
    }
}

static LLVMIntPredicate unsigned_of(LLVMIntPredicate p)
{
    switch (p) {
    case LLVMIntSLT: return LLVMIntULT;
    case LLVMIntSLE: return LLVMIntULE;
    case LLVMIntSGT: return LLVMIntUGT;
    case LLVMIntSGE: return LLVMIntUGE;
    default: return p;
    }
}

static bool is_signed(LLVMIntPredicate p)
{
    return p == LLVMIntSLT || p == LLVMIntSLE || p == LLVMIntSGT || p == LLVMIntSGE;
}

static bool is_zero(LLVMValueRef v)
{
    if (LLVMIsAConstantPointerNull(v))
        return true;
    return LLVMIsAConstantInt(v) && LLVMConstIntGetZExtValue(v) == 0;
}

// ACC = a narrow value sign-extended to 16 bits.
static void sext_acc(int width)
{
    if (width == 8) {
        moded("xor", MODE_IMM, num(0x80));
        moded("sub", MODE_IMM, num(0x80));
    } else if (width == 1) {
        single("neg");
    }
}

// A narrow operand as a signed 16-bit operand (constant or temporary).
static Opnd signed_opnd(LLVMValueRef v, int width)
{
    long k;
    if (const_word(v, 0, k)) {
        long m = 1L << (width - 1);
        return imm(((k ^ m) - m) & 0xFFFF);
    }
    int t = temp(2);
    load_acc(v, 0);
    sext_acc(width);
    store_temp(t);
    return frame_opnd(t);
}

// The predicate that holds for (b, a) when `p` holds for (a, b).
static LLVMIntPredicate swapped(LLVMIntPredicate p)
{
    switch (p) {
    case LLVMIntSLT: return LLVMIntSGT;
    case LLVMIntSLE: return LLVMIntSGE;
    case LLVMIntSGT: return LLVMIntSLT;
    case LLVMIntSGE: return LLVMIntSLE;
    case LLVMIntULT: return LLVMIntUGT;
    case LLVMIntULE: return LLVMIntUGE;
    case LLVMIntUGT: return LLVMIntULT;
    case LLVMIntUGE: return LLVMIntULE;
    default: return p;
    }
}

// ACC already holds the (first word of the) value, so that a compare may
// take it as its left side and spare a load.
static bool holds_acc(LLVMValueRef v)
{
    if (is_const(v))
        return false;
    return v == PendingV || (AccKey == key_of(v) && AccWord == 0);
}

struct CmpResult {
    bool positive;  // ACC != 0 means the predicate holds
    bool boolean;   // ACC is exactly 0 or 1
};

static CmpResult emit_icmp(LLVMIntPredicate p, LLVMValueRef a, LLVMValueRef b)
{
    int n = value_words(a);
    int width = int_width(LLVMTypeOf(a));
    if (n == 1) {
        if (width < 16 && is_signed(p)) {
            Opnd ob = signed_opnd(b, width);
            load_acc(a, 0);
            sext_acc(width);
            op("cmp", ob);
            single(cond_op(p));
            return {true, true};
        }
        if ((p == LLVMIntEQ || p == LLVMIntNE) && is_zero(b)) {
            load_acc(a, 0);
            return {p == LLVMIntNE, false};
        }
        if ((p == LLVMIntEQ || p == LLVMIntNE) && is_zero(a)) {
            load_acc(b, 0);
            return {p == LLVMIntNE, false};
        }
        if (holds_acc(b) && !holds_acc(a)) {
            std::swap(a, b);
            p = swapped(p);
        }
        load_acc(a, 0);
        op("cmp", val_opnd(b, 0));
        if (p == LLVMIntEQ)
            return {true, true};
        if (p == LLVMIntNE)
            return {false, true};
        single(cond_op(p));
        return {true, true};
    }
    if (p == LLVMIntEQ || p == LLVMIntNE) {
        int t = temp(2);
        for (int w = 0; w < n; w++) {
            load_acc(a, w);
            op("xor", val_opnd(b, w));
            if (w > 0)
                op("or", frame_opnd(t));
            if (w < n - 1)
                store_temp(t);
        }
        return {p == LLVMIntNE, false};
    }
    std::string top_differs = new_label(), low_differs = new_label(), done = new_label();
    load_acc(a, n - 1);
    op("cmp", val_opnd(b, n - 1));
    single("jz", symref(top_differs));
    for (int w = n - 2; w >= 1; w--) {
        load_acc(a, w);
        op("cmp", val_opnd(b, w));
        single("jz", symref(low_differs));
    }
    load_acc(a, 0);
    op("cmp", val_opnd(b, 0));
    label(low_differs);
    single(cond_op(unsigned_of(p)));
    single("jmp", symref(done));
    label(top_differs);
    single(cond_op(p));
    label(done);
    return {true, true};
}

static CmpResult emit_condition(LLVMValueRef c)
{
    if (Fused.count(c))
        return emit_icmp(LLVMGetICmpPredicate(c), LLVMGetOperand(c, 0), LLVMGetOperand(c, 1));
    load_acc(c, 0);
    return {true, true};
}

// ---- Control flow ----

static std::string block_label(LLVMBasicBlockRef b) { return BlockName[b]; }

static bool has_phis(LLVMBasicBlockRef b)
{
    LLVMValueRef i = LLVMGetFirstInstruction(b);
    return i && LLVMGetInstructionOpcode(i) == LLVMPHI;
}

// True when the slots of two values share a word.
static bool slots_overlap(LLVMValueRef a, LLVMValueRef b)
{
    int sa = Slot[a], sb = Slot[b];
    return sa < sb + 2 * value_words(b) && sb < sa + 2 * value_words(a);
}

// Writes the incoming values of `to`'s phis for the edge from `from`. When a
// phi reads another phi of the same block the values go through the stack,
// so that every phi sees the old values.
static void edge_copies(LLVMBasicBlockRef from, LLVMBasicBlockRef to)
{
    std::vector<std::pair<LLVMValueRef, LLVMValueRef>> moves;
    bool via_stack = false;
    for (LLVMValueRef i = LLVMGetFirstInstruction(to); i && LLVMGetInstructionOpcode(i) == LLVMPHI;
         i = LLVMGetNextInstruction(i)) {
        unsigned n = LLVMCountIncoming(i);
        for (unsigned k = 0; k < n; k++)
            if (LLVMGetIncomingBlock(i, k) == from) {
                moves.push_back({i, LLVMGetIncomingValue(i, k)});
                break;
            }
    }
    // Copied one after another unless a copy would overwrite a slot that a
    // later one (or it itself, a word later) still reads: phis reading phis,
    // values sharing slots.
    for (size_t d = 0; d < moves.size() && !via_stack; d++)
        for (size_t r = d; r < moves.size() && !via_stack; r++)
            if (has_slot(moves[d].first) && Slot.count(moves[r].second) &&
                slots_overlap(moves[d].first, moves[r].second) &&
                (r != d || Slot[moves[d].first] != Slot[moves[d].second]))
                via_stack = true;
    if (!via_stack) {
        for (auto &m : moves)
            if (has_slot(m.first) && !(Slot.count(m.second) && Slot[m.second] == Slot[m.first]))
                copy_value(m.first, m.second);
        return;
    }
    for (auto &m : moves)
        if (has_slot(m.first))
            push_value(m.second);
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        if (!has_slot(it->first))
            continue;
        int n = value_words(it->first);
        for (int w = 0; w < n; w++) {
            moded("ld", MODE_POP);
            Depth -= 2;
            store_acc(it->first, w);
        }
    }
}

// True when going from `from` to `to` copies a value into a phi's slot.
static bool edge_copies_something(LLVMBasicBlockRef from, LLVMBasicBlockRef to)
{
    for (LLVMValueRef i = LLVMGetFirstInstruction(to); i && LLVMGetInstructionOpcode(i) == LLVMPHI;
         i = LLVMGetNextInstruction(i)) {
        if (!has_slot(i))
            continue;
        unsigned n = LLVMCountIncoming(i);
        for (unsigned k = 0; k < n; k++)
            if (LLVMGetIncomingBlock(i, k) == from) {
                LLVMValueRef v = LLVMGetIncomingValue(i, k);
                if (!(Slot.count(v) && Slot[v] == Slot[i]))
                    return true;
                break;
            }
    }
    return false;
}

// Label to jump to for the edge; edges into blocks with phis get a stub that
// writes the phis first (emitted after the terminator).
static std::string edge_target(LLVMBasicBlockRef from, LLVMBasicBlockRef to)
{
    if (!has_phis(to))
        return block_label(to);
    flush_pending();
    std::string name = new_label();
    std::vector<Item> stub, *saved = Out;
    intptr_t acc = AccKey, idx = IdxKey;
    int accw = AccWord;
    Out = &stub;
    label(name);
    edge_copies(from, to);
    single("jmp", symref(block_label(to)));
    Out = saved;
    AccKey = acc;
    AccWord = accw;
    IdxKey = idx;
    if (stub.size() == 2)
        return block_label(to);  // every phi shares its slot with its value: no copy
    Stubs.push_back(stub);
    return name;
}

static LLVMBasicBlockRef NextBlock;

static void jump_to(LLVMBasicBlockRef from, LLVMBasicBlockRef to)
{
    edge_copies(from, to);
    if (to != NextBlock)
        single("jmp", symref(block_label(to)));
}

static void emit_br(LLVMValueRef inst)
{
    LLVMBasicBlockRef from = LLVMGetInstructionParent(inst);
    if (!LLVMIsConditional(inst)) {
        jump_to(from, LLVMGetSuccessor(inst, 0));
        return;
    }
    LLVMBasicBlockRef t = LLVMGetSuccessor(inst, 0), f = LLVMGetSuccessor(inst, 1);
    CmpResult c = emit_condition(LLVMGetCondition(inst));
    // One successor is reached by falling through or by a jump after its phi
    // copies; the other by a conditional jump (through a stub when it has phis).
    // A successor with phis is best taken inline (its copies, then a jump),
    // so that the other one needs no stub.
    // When neither falls through, the conditional jump goes back to a loop's
    // head, so that the loop runs one jump per turn rather than two.
    auto back = [&](LLVMBasicBlockRef b) { return BlockIndex[b] <= BlockIndex[from]; };
    bool inline_true, copies_t = edge_copies_something(from, t), copies_f = edge_copies_something(from, f);
    if (copies_t != copies_f)
        inline_true = copies_t;
    else if (t != NextBlock && f != NextBlock)
        inline_true = back(f) && !back(t);
    else
        inline_true = t == NextBlock;
    LLVMBasicBlockRef in = inline_true ? t : f, other = inline_true ? f : t;
    bool jump_if_nonzero = inline_true ? !c.positive : c.positive;
    single(jump_if_nonzero ? "jnz" : "jz", symref(edge_target(from, other)));
    jump_to(from, in);
}

static void emit_switch(LLVMValueRef inst)
{
    LLVMBasicBlockRef from = LLVMGetInstructionParent(inst);
    LLVMValueRef cond = LLVMGetOperand(inst, 0);
    int n = value_words(cond);
    unsigned ops = LLVMGetNumOperands(inst);
    std::string def = edge_target(from, LLVMGetSwitchDefaultDest(inst));
    std::vector<std::pair<LLVMValueRef, std::string>> cases;
    for (unsigned k = 2; k + 1 < ops; k += 2)
        cases.push_back({LLVMGetOperand(inst, k),
                         edge_target(from, LLVMValueAsBasicBlock(LLVMGetOperand(inst, k + 1)))});
    if (n == 1) {
        std::string table = new_label();
        load_acc(cond, 0);  // first: a far slot would need INDEX
        moded("ldi", MODE_IMM, symref(table));
        single("switch");
        label(table);
        for (auto &c : cases) {
            long v = 0;
            const_word(c.first, 0, v);
            Item t, val;
            t.kind = val.kind = IT_WORD;
            t.ref = symref(c.second);
            val.ref = num(v);
            Out->push_back(t);
            Out->push_back(val);
        }
        Item z, d;
        z.kind = d.kind = IT_WORD;
        z.ref = num(0);
        d.ref = symref(def);
        Out->push_back(z);
        Out->push_back(d);
        return;
    }
    for (auto &c : cases) {
        std::string next = new_label();
        for (int w = n - 1; w >= 0; w--) {
            long v = 0;
            const_word(c.first, w, v);
            load_acc(cond, w);
            moded("cmp", MODE_IMM, num(v));
            single(w ? "jz" : "jnz", symref(w ? next : c.second));
        }
        label(next);
    }
    single("jmp", symref(def));
}

static void emit_ret(LLVMValueRef inst)
{
    if (LLVMGetNumOperands(inst) > 0) {
        LLVMValueRef v = LLVMGetOperand(inst, 0);
        int n = value_words(v);
        if (n == 2) {
            load_acc(v, 0);
            op("ldi", val_opnd(v, 1));
        } else if (n == 1) {
            load_acc(v, 0);
        } else {
            for (int w = 0; w < n; w++) {
                load_acc(v, w);
                moded("st", MODE_DIR, symref("__zcc_ret", 2 * w));
            }
        }
    }
    int d = Depth;
    addsp(Frame);
    Depth = d;
    single("ret");
}

// ---- Arithmetic ----

static int log2_exact(long v)
{
    if (v <= 0 || (v & (v - 1)))
        return -1;
    int k = 0;
    while ((1L << k) != v)
        k++;
    return k;
}

static void mask_acc(int width)
{
    if (width == 8)
        moded("and", MODE_IMM, num(0xFF));
    else if (width == 1)
        moded("and", MODE_IMM, num(1));
}

static void ashr16_const(int k)
{
    if (k <= 0)
        return;
    if (k >= 15) {
        moded("shr", MODE_IMM, num(15));
        single("neg");
        return;
    }
    moded("xor", MODE_IMM, num(0x8000));
    moded("shr", MODE_IMM, num(k));
    moded("sub", MODE_IMM, num(0x8000 >> k));
}

static void emit_binary16(LLVMValueRef inst, LLVMOpcode opc, LLVMValueRef a, LLVMValueRef b, int width)
{
    long kb = 0;
    bool cb = const_word(b, 0, kb);
    if (width == 1) {
        switch (opc) {
        case LLVMAdd:
        case LLVMSub: opc = LLVMXor; break;
        case LLVMMul: opc = LLVMAnd; break;
        case LLVMUDiv:
        case LLVMSDiv:
        case LLVMShl:
        case LLVMLShr:
        case LLVMAShr: copy_value(inst, a); return;
        case LLVMURem:
        case LLVMSRem:
            single("clr");
            store_acc(inst, 0);
            return;
        default: break;
        }
    }
    switch (opc) {
    case LLVMAdd:
    case LLVMSub: {
        // Adding or subtracting 1 is INC or DEC.
        bool add = opc == LLVMAdd;
        load_acc(a, 0);
        if (cb && (kb == 1 || kb == 0xFFFF))
            single((kb == 1) == add ? "inc" : "dec");
        else
            op(add ? "add" : "sub", val_opnd(b, 0));
        mask_acc(width);
        break;
    }
    case LLVMMul:
    case LLVMUDiv: {
        // By a power of two: a shift.
        bool mul = opc == LLVMMul;
        load_acc(a, 0);
        if (cb && log2_exact(kb) >= 0)
            moded(mul ? "shl" : "shr", MODE_IMM, num(log2_exact(kb)));
        else
            op(mul ? "mul" : "div", val_opnd(b, 0));
        if (mul)
            mask_acc(width);
        break;
    }
    case LLVMAnd:
    case LLVMOr:
    case LLVMXor: {
        const char *mn = opc == LLVMAnd ? "and" : opc == LLVMOr ? "or" : "xor";
        if (is_const(a) && !is_const(b))
            std::swap(a, b);
        load_acc(a, 0);
        op(mn, val_opnd(b, 0));
        break;
    }
    case LLVMURem:
        load_acc(a, 0);
        if (cb && log2_exact(kb) >= 0) {
            moded("and", MODE_IMM, num(kb - 1));
        } else {
            op("div", val_opnd(b, 0));
            single("ldalt");
        }
        break;
    case LLVMSDiv:
    case LLVMSRem: {
        LLVMValueRef fn = runtime_helper(opc == LLVMSDiv ? "__zcc_divi16" : "__zcc_remi16");
        if (!fn)
            return;
        Opnd ob = width < 16 ? signed_opnd(b, width) : val_opnd(b, 0);
        op("ld", ob);
        single("pusha");
        load_acc(a, 0);
        sext_acc(width);
        single("pusha");
        single("call", symref(use_symbol(fn)));
        addsp(4);
        mask_acc(width);
        break;
    }
    case LLVMShl:
        load_acc(a, 0);
        op("shl", cb ? imm(kb) : val_opnd(b, 0));
        mask_acc(width);
        break;
    case LLVMLShr:
        load_acc(a, 0);
        op("shr", cb ? imm(kb) : val_opnd(b, 0));
        break;
    case LLVMAShr:
        if (cb) {
            load_acc(a, 0);
            sext_acc(width);
            ashr16_const((int)kb);
        } else {
            int t = temp(2);
            moded("ld", MODE_IMM, num(0x8000));
            op("shr", val_opnd(b, 0));
            store_temp(t);
            load_acc(a, 0);
            sext_acc(width);
            moded("xor", MODE_IMM, num(0x8000));
            op("shr", val_opnd(b, 0));
            op("sub", frame_opnd(t));
        }
        mask_acc(width);
        break;
    default: fail("unsupported operation"); return;
    }
    store_acc(inst, 0);
}

// Word `w` of a value, or 0 / the sign word beyond its end.
static void load_word_or_fill(LLVMValueRef v, int w, int n, int sign_temp)
{
    if (w < n && w >= 0)
        load_acc(v, w);
    else if (w >= n && sign_temp >= 0)
        load_temp(sign_temp);
    else
        single("clr");
}

static void emit_shift_const(LLVMValueRef inst, LLVMOpcode opc, LLVMValueRef a, int k)
{
    int n = value_words(a);
    int ws = k / 16, bs = k % 16;
    int sign = -1;
    if (opc == LLVMAShr) {
        sign = temp(2);
        load_acc(a, n - 1);
        moded("shr", MODE_IMM, num(15));
        single("neg");
        store_temp(sign);
    }
    int t = temp(2);
    for (int i = 0; i < n; i++) {
        if (opc == LLVMShl) {
            int src = i - ws;
            if (src < 0) {
                single("clr");
            } else if (bs == 0) {
                load_acc(a, src);
            } else {
                if (src - 1 >= 0) {
                    load_acc(a, src - 1);
                    moded("shr", MODE_IMM, num(16 - bs));
                    store_temp(t);
                }
                load_acc(a, src);
                moded("shl", MODE_IMM, num(bs));
                if (src - 1 >= 0)
                    op("or", frame_opnd(t));
            }
        } else {
            int src = i + ws;
            if (bs == 0) {
                load_word_or_fill(a, src, n, sign);
            } else if (src >= n) {
                load_word_or_fill(a, src, n, sign);
            } else {
                bool upper = src + 1 < n || sign >= 0;
                if (upper) {
                    load_word_or_fill(a, src + 1, n, sign);
                    moded("shl", MODE_IMM, num(16 - bs));
                    store_temp(t);
                }
                load_acc(a, src);
                moded("shr", MODE_IMM, num(bs));
                if (upper)
                    op("or", frame_opnd(t));
            }
        }
        store_acc(inst, i);
    }
}

static void emit_binary_wide(LLVMValueRef inst, LLVMOpcode opc, LLVMValueRef a, LLVMValueRef b)
{
    int n = value_words(inst);
    switch (opc) {
    case LLVMAnd:
    case LLVMOr:
    case LLVMXor: {
        const char *mn = opc == LLVMAnd ? "and" : opc == LLVMOr ? "or" : "xor";
        for (int w = 0; w < n; w++) {
            load_acc(a, w);
            op(mn, val_opnd(b, w));
            store_acc(inst, w);
        }
        return;
    }
    case LLVMAdd:
        if (n == 2) {
            load_acc(a, 0);
            op("add", val_opnd(b, 0));
            store_acc(inst, 0);
            op("cmp", val_opnd(a, 0));
            single("ult");
            op("add", val_opnd(a, 1));
            op("add", val_opnd(b, 1));
            store_acc(inst, 1);
            if (!has_slot(inst))
                return;
            return;
        }
        call_helper("__zcc_add64", inst, {a, b}, -1);
        return;
    case LLVMSub:
        if (n == 2) {
            int t = temp(2);
            load_acc(a, 0);
            op("cmp", val_opnd(b, 0));
            single("ult");
            store_temp(t);
            load_acc(a, 0);
            op("sub", val_opnd(b, 0));
            store_acc(inst, 0);
            load_acc(a, 1);
            op("sub", val_opnd(b, 1));
            op("sub", frame_opnd(t));
            store_acc(inst, 1);
            return;
        }
        call_helper("__zcc_sub64", inst, {a, b}, -1);
        return;
    case LLVMShl:
    case LLVMLShr:
    case LLVMAShr: {
        long k;
        if (const_word(b, 0, k)) {
            emit_shift_const(inst, opc, a, (int)k);
            return;
        }
        const char *h32[] = {"__zcc_shl32", "__zcc_lshr32", "__zcc_ashr32"};
        const char *h64[] = {"__zcc_shl64", "__zcc_lshr64", "__zcc_ashr64"};
        int idx = opc == LLVMShl ? 0 : opc == LLVMLShr ? 1 : 2;
        call_helper(n == 2 ? h32[idx] : h64[idx], inst, {a, b}, 1);
        return;
    }
    case LLVMMul:
        if (n == 2) {
            long_syscall("longmul", inst, a, b);
            return;
        }
        call_helper("__zcc_mul64", inst, {a, b}, -1);
        return;
    case LLVMUDiv:
    case LLVMURem:
        if (n == 2) {
            long_syscall("longdiv", inst, a, b);
            if (opc == LLVMURem)
                for (int w = 0; w < 2; w++) {
                    moded("ld", MODE_DIR, symref("__zcc_heap", 2 + 2 * w));
                    store_acc(inst, w);
                }
            return;
        }
        call_helper(opc == LLVMUDiv ? "__zcc_udiv64" : "__zcc_urem64", inst, {a, b}, -1);
        return;
    case LLVMSDiv:
    case LLVMSRem:
        if (n == 2)
            call_helper(opc == LLVMSDiv ? "__zcc_div32" : "__zcc_rem32", inst, {a, b}, -1);
        else
            call_helper(opc == LLVMSDiv ? "__zcc_div64" : "__zcc_rem64", inst, {a, b}, -1);
        return;
    default: fail("unsupported operation"); return;
    }
}

static void emit_binary(LLVMValueRef inst, LLVMOpcode opc)
{
    LLVMValueRef a = LLVMGetOperand(inst, 0), b = LLVMGetOperand(inst, 1);
    int width = int_width(LLVMTypeOf(inst));
    if (!has_slot(inst))
        return;
    if (value_words(inst) == 1)
        emit_binary16(inst, opc, a, b, width);
    else
        emit_binary_wide(inst, opc, a, b);
}

static void emit_cast(LLVMValueRef inst, LLVMOpcode opc)
{
    if (!has_slot(inst))
        return;
    LLVMValueRef a = LLVMGetOperand(inst, 0);
    int from = int_width(LLVMTypeOf(a)), to = int_width(LLVMTypeOf(inst));
    int nf = value_words(a), nt = value_words(inst);
    if (opc == LLVMSExt) {
        load_acc(a, 0);
        if (from < 16) {
            sext_acc(from);
            if (to < 16)
                mask_acc(to);
        }
        store_acc(inst, 0);
        int sign = -1;
        for (int w = 1; w < nt; w++) {
            if (w < nf) {
                load_acc(a, w);
                store_acc(inst, w);
                continue;
            }
            if (sign < 0) {
                sign = temp(2);
                if (from >= 16)
                    load_acc(a, nf - 1);
                else {
                    load_acc(a, 0);
                    sext_acc(from);
                }
                moded("shr", MODE_IMM, num(15));
                single("neg");
                store_temp(sign);
            }
            load_temp(sign);
            store_acc(inst, w);
        }
        return;
    }
    // trunc, zext and the same-size casts: copy low words, clear the rest.
    for (int w = 0; w < nt; w++) {
        if (w < nf) {
            load_acc(a, w);
            if (w == 0 && to < 16 && from > to)
                mask_acc(to);
        } else {
            single("clr");
        }
        store_acc(inst, w);
    }
}

// ---- Floating point ----
// float and double live in 2 and 4 words as their IEEE bits; arithmetic,
// compares and conversions are run-time helpers in the C library, called
// with the operands' addresses; sign operations are done here.

static const char *float_suffix(LLVMValueRef v) { return value_words(v) == 2 ? "32" : "64"; }

static void emit_float_binary(LLVMValueRef inst, LLVMOpcode opc, LLVMValueRef a, LLVMValueRef b)
{
    if (!has_slot(inst))
        return;
    const char *op = opc == LLVMFAdd ? "fadd" : opc == LLVMFSub ? "fsub" : opc == LLVMFMul ? "fmul"
                   : opc == LLVMFDiv ? "fdiv" : "frem";
    std::string name = std::string("__zcc_") + op + float_suffix(inst);
    call_helper(name.c_str(), inst, {a, b}, -1);
}

// r = a with its sign word changed by `mn k` (xor 0x8000 negates, and 0x7FFF
// clears the sign), then given the sign of `sign_of` when there is one.
static void emit_float_sign(LLVMValueRef r, LLVMValueRef a, LLVMValueRef sign_of, long k, int use_and)
{
    if (!has_slot(r))
        return;
    int n = value_words(r);
    for (int w = 0; w < n - 1; w++) {
        load_acc(a, w);
        store_acc(r, w);
    }
    int t = sign_of ? temp(2) : -1;
    if (sign_of) {
        load_acc(sign_of, n - 1);
        moded("and", MODE_IMM, num(0x8000));
        store_temp(t);
    }
    load_acc(a, n - 1);
    moded(use_and ? "and" : "xor", MODE_IMM, num(k));
    if (sign_of)
        op("or", frame_opnd(t));
    store_acc(r, n - 1);
}

static void emit_fcmp(LLVMValueRef inst)
{
    if (!has_slot(inst))
        return;
    int pred = (int)LLVMGetFCmpPredicate(inst);  // a set of outcomes: equal, greater, less, unordered
    if (pred == LLVMRealPredicateFalse || pred == LLVMRealPredicateTrue) {
        moded("ld", MODE_IMM, num(pred == LLVMRealPredicateTrue));
    } else {
        LLVMValueRef a = LLVMGetOperand(inst, 0), b = LLVMGetOperand(inst, 1);
        std::string name = std::string("__zcc_fcmp") + float_suffix(a);
        HelperArg p{HelperArg::NUMBER};
        p.number = pred;
        long ha = home_of(a), hb = home_of(b);
        call_runtime(name.c_str(), {at_home(ha), at_home(hb), p});
        forget_acc();
    }
    store_acc(inst, 0);
}

static void emit_float_resize(LLVMValueRef inst, LLVMOpcode opc)
{
    if (!has_slot(inst))
        return;
    call_helper(opc == LLVMFPExt ? "__zcc_fext" : "__zcc_ftrunc", inst, {LLVMGetOperand(inst, 0)}, -1);
}

// An integer of any width as a 64-bit temporary, extended by its signedness.
static long int64_home(LLVMValueRef a, bool is_signed)
{
    int width = int_width(LLVMTypeOf(a)), nf = value_words(a);
    if (width == 64)
        return home_of(a);
    int t = temp(8);
    load_acc(a, 0);
    if (width < 16) {
        if (is_signed)
            sext_acc(width);
        else
            mask_acc(width);
    }
    op("st", frame_opnd(t));
    for (int w = 1; w < nf; w++) {
        load_acc(a, w);
        op("st", frame_opnd(t + 2 * w));
    }
    if (is_signed) {
        op("ld", frame_opnd(t + 2 * (nf - 1)));
        moded("shr", MODE_IMM, num(15));
        single("neg");
    } else {
        single("clr");
    }
    for (int w = nf; w < 4; w++)
        op("st", frame_opnd(t + 2 * w));
    forget_acc();
    return t;
}

static void emit_int_to_float(LLVMValueRef inst, bool is_signed)
{
    if (!has_slot(inst))
        return;
    long src = int64_home(LLVMGetOperand(inst, 0), is_signed);
    std::string name = std::string(is_signed ? "__zcc_sitof" : "__zcc_uitof") + float_suffix(inst);
    call_runtime(name.c_str(), {at_home(Slot[inst]), at_home(src)});
}

static void emit_float_to_int(LLVMValueRef inst, bool is_signed)
{
    if (!has_slot(inst))
        return;
    LLVMValueRef a = LLVMGetOperand(inst, 0);
    int width = int_width(LLVMTypeOf(inst)), nt = value_words(inst);
    long src = home_of(a);
    long r = width == 64 ? Slot[inst] : temp(8);
    std::string name = std::string("__zcc_f") + float_suffix(a) + (is_signed ? "tosi" : "toui");
    call_runtime(name.c_str(), {at_home(r), at_home(src)});
    if (width == 64)
        return;
    for (int w = 0; w < nt; w++) {
        op("ld", frame_opnd(r + 2 * w));
        if (w == 0 && width < 16)
            mask_acc(width);
        store_acc(inst, w);
    }
}

// A math intrinsic clang made of a C library call: the call again, to the C
// function of its name (floor, sqrtf, fmin ...), with C's own arguments.
static void emit_libm_call(LLVMValueRef call, const std::string &cname)
{
    LLVMValueRef fn = LLVMGetNamedFunction(Mod, cname.c_str());
    if (!fn || LLVMIsDeclaration(fn)) {
        fail("undefined reference to '" + cname + "' (the C library's math functions)");
        return;
    }
    int bytes = push_call_args(call, (int)LLVMGetNumArgOperands(call));
    single("call", symref(use_symbol(fn)));
    addsp(bytes);
    take_result(call);
}

// Floating-point intrinsics; false when `name` is none of them.
static bool emit_float_intrinsic(LLVMValueRef call, const std::string &name)
{
    auto is = [&](const char *p) { return name.compare(0, strlen(p), p) == 0; };
    int nargs = (int)LLVMGetNumArgOperands(call);
    if (nargs < 1 || !is_float_type(LLVMTypeOf(LLVMGetOperand(call, 0))))
        return false;
    LLVMValueRef a = LLVMGetOperand(call, 0);
    if (is("llvm.fabs.")) {
        emit_float_sign(call, a, nullptr, 0x7FFF, 1);
        return true;
    }
    if (is("llvm.copysign.")) {
        emit_float_sign(call, a, LLVMGetOperand(call, 1), 0x7FFF, 1);
        return true;
    }
    if (is("llvm.sqrt.") || is("llvm.fma.")) {
        if (!has_slot(call))
            return true;
        std::string helper = std::string(is("llvm.sqrt.") ? "__zcc_fsqrt" : "__zcc_fma") + float_suffix(a);
        std::vector<LLVMValueRef> args;
        for (int i = 0; i < nargs; i++)
            args.push_back(LLVMGetOperand(call, i));
        call_helper(helper.c_str(), call, args, -1);
        return true;
    }
    if (is("llvm.fmuladd.")) {
        // Multiply, round, add, round: what the host's compiler does
        // without a fused instruction.
        if (!has_slot(call))
            return true;
        long t = temp(2 * value_words(a));
        long ha = home_of(a), hb = home_of(LLVMGetOperand(call, 1)), hc = home_of(LLVMGetOperand(call, 2));
        std::string mul = std::string("__zcc_fmul") + float_suffix(a), add = std::string("__zcc_fadd") + float_suffix(a);
        call_runtime(mul.c_str(), {at_home(t), at_home(ha), at_home(hb)});
        call_runtime(add.c_str(), {at_home(Slot[call]), at_home(t), at_home(hc)});
        return true;
    }
    static const char *const Libm[] = {
        "floor", "ceil", "trunc", "rint", "nearbyint", "round", "roundeven", "lround", "llround",
        "lrint", "llrint", "pow", "exp", "exp2", "log", "log2", "log10", "sin", "cos"};
    std::string base = name.substr(5, name.find('.', 5) - 5);
    if (base == "minnum")
        base = "fmin";
    else if (base == "maxnum")
        base = "fmax";
    else if (std::find(std::begin(Libm), std::end(Libm), base) == std::end(Libm))
        return false;
    emit_libm_call(call, value_words(a) == 2 ? base + "f" : base);
    return true;
}

// r = the condition just computed ? a : b.
static void choose(LLVMValueRef r, CmpResult cond, LLVMValueRef a, LLVMValueRef b)
{
    std::string other = new_label(), done = new_label();
    single(cond.positive ? "jz" : "jnz", symref(other));
    copy_value(r, a);
    single("jmp", symref(done));
    label(other);
    copy_value(r, b);
    label(done);
}

static void emit_select(LLVMValueRef inst)
{
    if (!has_slot(inst))
        return;
    choose(inst, emit_condition(LLVMGetOperand(inst, 0)), LLVMGetOperand(inst, 1), LLVMGetOperand(inst, 2));
}

static void emit_icmp_value(LLVMValueRef inst)
{
    if (!has_slot(inst))
        return;
    CmpResult r = emit_icmp(LLVMGetICmpPredicate(inst), LLVMGetOperand(inst, 0), LLVMGetOperand(inst, 1));
    if (!r.positive)
        single("not");
    else if (!r.boolean) {
        single("not");
        single("not");
    }
    store_acc(inst, 0);
}

// ---- Memory ----

static long store_size(LLVMTypeRef t) { return (long)LLVMStoreSizeOfType(TD, t); }

static bool is_aggregate(LLVMTypeRef t)
{
    LLVMTypeKind k = LLVMGetTypeKind(t);
    return k == LLVMStructTypeKind || k == LLVMArrayTypeKind;
}

static Addr slot_addr(LLVMValueRef v)
{
    Addr a;
    a.kind = A_FRAME;
    a.off = Slot.count(v) ? Slot[v] : 0;
    return a;
}

// Byte offset and type of the member named by an extractvalue/insertvalue.
static long member_offset(LLVMValueRef inst, LLVMTypeRef t, LLVMTypeRef &member)
{
    unsigned n = LLVMGetNumIndices(inst);
    const unsigned *idx = LLVMGetIndices(inst);
    long off = 0;
    for (unsigned k = 0; k < n; k++) {
        if (LLVMGetTypeKind(t) == LLVMStructTypeKind) {
            off += (long)LLVMOffsetOfElement(TD, t, idx[k]);
            t = LLVMStructGetTypeAtIndex(t, idx[k]);
        } else {
            t = LLVMGetElementType(t);
            off += (long)idx[k] * type_size(t);
        }
    }
    member = t;
    return off;
}

static void emit_extractvalue(LLVMValueRef inst)
{
    if (!has_slot(inst))
        return;
    LLVMValueRef agg = LLVMGetOperand(inst, 0);
    if (!has_slot(agg)) {
        fail("unsupported aggregate operand");
        return;
    }
    LLVMTypeRef mt;
    long off = Slot[agg] + member_offset(inst, LLVMTypeOf(agg), mt);
    long size = store_size(mt);
    int n = value_words(inst);
    for (int w = 0; w < n; w++) {
        op(size - 2 * w == 1 ? "ldb" : "ld", frame_opnd(off + 2 * w));
        if (int_width(mt) == 1)
            mask_acc(1);
        store_acc(inst, w);
    }
}

static void emit_insertvalue(LLVMValueRef inst)
{
    if (!has_slot(inst))
        return;
    LLVMValueRef agg = LLVMGetOperand(inst, 0), val = LLVMGetOperand(inst, 1);
    if (has_slot(agg))
        copy_value(inst, agg);
    else if (!LLVMIsAUndefValue(agg) && !LLVMIsAConstantAggregateZero(agg)) {
        fail("unsupported aggregate operand");
        return;
    } else {
        for (int w = 0; w < value_words(inst); w++) {
            single("clr");
            store_acc(inst, w);
        }
    }
    LLVMTypeRef mt;
    long off = Slot[inst] + member_offset(inst, LLVMTypeOf(agg), mt);
    long size = store_size(mt);
    int n = value_words(val);
    for (int w = 0; w < n; w++) {
        load_acc(val, w);
        op(size - 2 * w == 1 ? "stb" : "st", frame_opnd(off + 2 * w));
    }
    forget_acc();
}

// {result, overflow} of an 8-bit *.with.overflow intrinsic: the operation on
// the operands extended to 16 bits cannot overflow there, and the 8-bit
// result overflowed when the 16-bit one differs from it extended back.
static void emit_with_overflow8(LLVMValueRef call, LLVMValueRef a, LLVMValueRef b, bool sgn, const char *opname)
{
    auto extend = [&]() {
        mask_acc(8);
        if (sgn)
            sext_acc(8);
    };
    int r = Slot[call], t = temp(2);
    load_acc(b, 0);
    extend();
    store_temp(t);
    load_acc(a, 0);
    extend();
    op(opname, frame_opnd(t));
    store_temp(t);
    op("stb", frame_opnd(r));
    if (sgn) {
        extend();
        op("cmp", frame_opnd(t));
        single("not");
    } else {
        moded("and", MODE_IMM, num(0xFF00));
        single("not");
        single("not");
    }
    op("stb", frame_opnd(r + 1));
    forget_acc();
}

// {result, overflow} of the *.with.overflow intrinsics.
static void emit_with_overflow(LLVMValueRef call, const std::string &name)
{
    if (!has_slot(call))
        return;
    LLVMValueRef a = LLVMGetOperand(call, 0), b = LLVMGetOperand(call, 1);
    bool mul = name.find("mul") != std::string::npos, sub = name.find("sub") != std::string::npos;
    bool sgn = name.compare(5, 1, "s") == 0;
    int width = int_width(LLVMTypeOf(a));
    if (width == 8)
        return emit_with_overflow8(call, a, b, sgn, mul ? "mul" : sub ? "sub" : "add");
    if (width == 64) {
        // C helpers: void __zcc_<op>o64(result address, &a, &b).
        std::string helper = "__zcc_" + name.substr(5, 4) + "o64";
        call_helper(helper.c_str(), call, {a, b}, -1);
        return;
    }
    if ((width == 16 && sgn && mul) || width == 32) {
        // C helpers: void __zcc_<op>o<width>(result address, a, b).
        std::string helper = "__zcc_" + name.substr(5, 4) + "o" + std::to_string(width);
        LLVMValueRef fn = runtime_helper(helper);
        if (!fn)
            return;
        int bytes = 2 * value_words(a) + 2 * value_words(b) + 2;
        push_value(b);
        push_value(a);
        frame_address(Slot[call]);
        single("pusha");
        single("call", symref(use_symbol(fn)));
        addsp(bytes);
        return;
    }
    if (value_words(a) != 1 || width != 16) {
        fail("the machine has no counterpart of " + name);
        return;
    }
    int r = Slot[call], ovf = r + 2;
    load_acc(a, 0);
    op(mul ? "mul" : sub ? "sub" : "add", val_opnd(b, 0));
    op("st", frame_opnd(r));
    if (mul && !sgn) {
        std::string none = new_label(), done = new_label();
        load_acc(b, 0);
        single("jz", symref(none));
        op("ld", frame_opnd(r));
        op("div", val_opnd(b, 0));
        op("cmp", val_opnd(a, 0));
        single("not");
        single("jmp", symref(done));
        label(none);
        single("clr");
        label(done);
    } else if (mul) {
        fail("the machine has no counterpart of " + name);
        return;
    } else if (!sgn) {
        if (sub) {
            load_acc(a, 0);
            op("cmp", val_opnd(b, 0));
        } else {
            op("cmp", val_opnd(a, 0));
        }
        single("ult");
    } else {
        int t = temp(2);
        // add: (a ^ r) & (b ^ r); sub: (a ^ b) & (a ^ r); the sign bit tells.
        load_acc(a, 0);
        op("xor", sub ? val_opnd(b, 0) : frame_opnd(r));
        store_temp(t);
        if (sub)
            load_acc(a, 0);
        else
            load_acc(b, 0);
        op("xor", frame_opnd(r));
        op("and", frame_opnd(t));
        moded("shr", MODE_IMM, num(15));
    }
    op("stb", frame_opnd(ovf));
    forget_acc();
}

static void emit_load(LLVMValueRef inst)
{
    if (is_aggregate(LLVMTypeOf(inst))) {
        if (has_slot(inst))
            copy_bytes(slot_addr(inst), addr_of(LLVMGetOperand(inst, 0)), store_size(LLVMTypeOf(inst)));
        return;
    }
    if (!has_slot(inst))
        return;
    int n = value_words(inst);
    long size = store_size(LLVMTypeOf(inst));
    Addr a = addr_of(LLVMGetOperand(inst, 0));
    reach(a, 2 * n);
    for (int w = 0; w < n; w++) {
        op(size == 1 ? "ldb" : "ld", mem_opnd(a, 2 * w));
        store_acc(inst, w);
    }
}

static void emit_store(LLVMValueRef inst)
{
    LLVMValueRef v = LLVMGetOperand(inst, 0);
    if (is_aggregate(LLVMTypeOf(v))) {
        if (!has_slot(v)) {
            fail("unsupported aggregate store");
            return;
        }
        copy_bytes(addr_of(LLVMGetOperand(inst, 1)), slot_addr(v), store_size(LLVMTypeOf(v)));
        return;
    }
    int n = value_words(v);
    long size = store_size(LLVMTypeOf(v));
    Addr a = addr_of(LLVMGetOperand(inst, 1));
    reach(a, 2 * n);
    for (int w = 0; w < n; w++) {
        load_acc(v, w);
        op(size == 1 ? "stb" : "st", mem_opnd(a, 2 * w));
    }
}

static void emit_gep(LLVMValueRef inst)
{
    if (!has_slot(inst))
        return;
    long off;
    std::vector<std::pair<LLVMValueRef, long>> vars;
    gep_walk(inst, off, &vars);
    LLVMValueRef base = LLVMGetOperand(inst, 0);
    int t = -1;
    for (size_t k = 0; k < vars.size(); k++) {
        LLVMValueRef idx = vars[k].first;
        long scale = vars[k].second & 0xFFFF;
        load_acc(idx, 0);
        int w = int_width(LLVMTypeOf(idx));
        if (w < 16)
            sext_acc(w);
        if (scale != 1) {
            if (log2_exact(scale) >= 0)
                moded("shl", MODE_IMM, num(log2_exact(scale)));
            else
                moded("mul", MODE_IMM, num(scale));
        }
        if (k > 0)
            op("add", frame_opnd(t));
        if (k + 1 < vars.size()) {
            if (t < 0)
                t = temp(2);
            store_temp(t);
        }
    }
    if (vars.empty())
        load_acc(base, 0);
    else
        op("add", val_opnd(base, 0));
    if (off & 0xFFFF)
        moded("add", MODE_IMM, num(off & 0xFFFF));
    store_acc(inst, 0);
}

// ---- Intrinsics ----

// A length known to be at most 8 bytes: copied or filled inline.
static bool small_length(LLVMValueRef len, long &n)
{
    if (!const_word(len, 0, n) || n > 8)
        return false;
    for (int w = 1; w < value_words(len); w++) {
        long hi;
        if (!const_word(len, w, hi) || hi)
            return false;
    }
    return true;
}

// memcpy/memset through the library's block call: (destination, source or
// value, count) in source order.
static void block_call(const char *name, LLVMValueRef call)
{
    for (int k = 0; k < 3; k++)
        push_word(LLVMGetOperand(call, k), 0);
    single("sys", num(syscall_number(name)));
    addsp(6);
}

static void emit_memcpy(LLVMValueRef call)
{
    long n;
    if (small_length(LLVMGetOperand(call, 2), n)) {
        copy_bytes(addr_of(LLVMGetOperand(call, 0)), addr_of(LLVMGetOperand(call, 1)), n);
        return;
    }
    block_call("memcpy", call);
}

static void emit_memset(LLVMValueRef call)
{
    long n, v;
    if (small_length(LLVMGetOperand(call, 2), n) && const_word(LLVMGetOperand(call, 1), 0, v)) {
        Addr a = addr_of(LLVMGetOperand(call, 0));
        reach(a, n);
        for (long at = 0; at < n; at += 2) {
            bool byte = at + 1 >= n;
            moded("ld", MODE_IMM, num(v | (v << 8)));
            op(byte ? "stb" : "st", mem_opnd(a, at));
        }
        return;
    }
    block_call("memset", call);
}

static void emit_minmax(LLVMValueRef call, LLVMIntPredicate p)
{
    if (!has_slot(call))
        return;
    LLVMValueRef a = LLVMGetOperand(call, 0), b = LLVMGetOperand(call, 1);
    choose(call, emit_icmp(p, a, b), a, b);
}

static void emit_va_start(LLVMValueRef call)
{
    Addr ap = addr_of(LLVMGetOperand(call, 0));
    reach(ap, 2);
    frame_address(Frame + 2 + FixedArgBytes);
    op("st", mem_opnd(ap, 0));
}

static void emit_va_arg(LLVMValueRef inst)
{
    Addr ap = addr_of(LLVMGetOperand(inst, 0));
    reach(ap, 2);
    int t = temp(2);
    op("ld", mem_opnd(ap, 0));
    store_temp(t);
    int n = value_words(inst);
    long size = store_size(LLVMTypeOf(inst));
    Addr p;
    p.kind = A_PTR;
    p.base = frame_opnd(t);
    p.key = temp_key(t);
    for (int w = 0; w < n && has_slot(inst); w++) {
        op(size == 1 ? "ldb" : "ld", mem_opnd(p, 2 * w));
        store_acc(inst, w);
    }
    load_temp(t);
    moded("add", MODE_IMM, num((size + 1) & ~1L));
    op("st", mem_opnd(ap, 0));
}

// Bits reversed: each word reversed by the run-time helper, the words in
// the opposite order; an 8-bit value is the high byte of its word reversed.
static void emit_bitreverse(LLVMValueRef call)
{
    if (!has_slot(call))
        return;
    LLVMValueRef fn = runtime_helper("__zcc_brev16");
    if (!fn)
        return;
    LLVMValueRef a = LLVMGetOperand(call, 0);
    int n = value_words(call), width = int_width(LLVMTypeOf(a));
    for (int w = 0; w < n; w++) {
        push_word(a, n - 1 - w);
        single("call", symref(use_symbol(fn)));
        addsp(2);
        if (width == 8)
            moded("shr", MODE_IMM, num(8));
        else if (width == 1)
            moded("shr", MODE_IMM, num(15));
        store_acc(call, w);
    }
}

// Every word of the call's result set to `word`.
static void constant_result(LLVMValueRef call, long word)
{
    if (!has_slot(call))
        return;
    for (int w = 0; w < value_words(call); w++) {
        moded("ld", MODE_IMM, num(word));
        store_acc(call, w);
    }
}

static void emit_intrinsic(LLVMValueRef call, const std::string &name)
{
    auto is = [&](const char *p) { return name.compare(0, strlen(p), p) == 0; };
    if (emit_float_intrinsic(call, name))
        return;
    if (is("llvm.lifetime.") || is("llvm.dbg.") || is("llvm.assume") || is("llvm.va_end") ||
        is("llvm.experimental.noalias.scope.decl") || is("llvm.invariant.") || is("llvm.donothing") ||
        is("llvm.sideeffect") || is("llvm.prefetch"))
        return;
    // What LLVM's own code generators give where the optimiser has not
    // decided: not a constant; an object of unknown size (all ones, or 0 for
    // the smallest size); no cycle counter (0).
    if (is("llvm.is.constant.") || is("llvm.readcyclecounter"))
        return constant_result(call, 0);
    if (is("llvm.objectsize.")) {
        long min = 0;
        const_word(LLVMGetOperand(call, 1), 0, min);
        return constant_result(call, min ? 0 : 0xFFFF);
    }
    if (is("llvm.memcpy.") || is("llvm.memmove.")) {
        emit_memcpy(call);
        return;
    }
    if (is("llvm.memset.")) {
        emit_memset(call);
        return;
    }
    if (is("llvm.va_start")) {
        emit_va_start(call);
        return;
    }
    if (is("llvm.va_copy")) {
        Addr d = addr_of(LLVMGetOperand(call, 0)), s = addr_of(LLVMGetOperand(call, 1));
        copy_bytes(d, s, 2);
        return;
    }
    if (is("llvm.expect.")) {
        if (has_slot(call))
            copy_value(call, LLVMGetOperand(call, 0));
        return;
    }
    if (is("llvm.smax.")) return emit_minmax(call, LLVMIntSGT);
    if (is("llvm.smin.")) return emit_minmax(call, LLVMIntSLT);
    if (is("llvm.umax.")) return emit_minmax(call, LLVMIntUGT);
    if (is("llvm.umin.")) return emit_minmax(call, LLVMIntULT);
    if (is("llvm.abs.") && value_words(call) == 1) {
        if (!has_slot(call))
            return;
        LLVMValueRef a = LLVMGetOperand(call, 0);
        int width = int_width(LLVMTypeOf(a));
        std::string done = new_label();
        int t = temp(2);
        load_acc(a, 0);
        sext_acc(width);
        store_temp(t);
        moded("cmp", MODE_IMM, num(0));
        single("lt");
        single("jz", symref(done));
        single("clr");
        op("sub", frame_opnd(t));
        store_temp(t);
        label(done);
        op("ld", frame_opnd(t));
        mask_acc(width);
        store_acc(call, 0);
        return;
    }
    if (is("llvm.abs.")) {
        if (!has_slot(call))
            return;
        LLVMValueRef a = LLVMGetOperand(call, 0);
        int n = value_words(a);
        std::string done = new_label();
        copy_value(call, a);
        load_acc(a, n - 1);
        moded("and", MODE_IMM, num(0x8000));
        single("jz", symref(done));
        emit_binary_wide(call, LLVMSub, LLVMConstInt(LLVMTypeOf(a), 0, 0), a);
        label(done);
        return;
    }
    if (name.find(".with.overflow.") != std::string::npos) {
        emit_with_overflow(call, name);
        return;
    }
    if (is("llvm.bswap.")) {
        if (!has_slot(call))
            return;
        // Bytes swapped in each word, and the words swapped.
        LLVMValueRef a = LLVMGetOperand(call, 0);
        int n = value_words(call), t = temp(2);
        for (int w = 0; w < n; w++) {
            load_acc(a, n - 1 - w);
            moded("shl", MODE_IMM, num(8));
            store_temp(t);
            load_acc(a, n - 1 - w);
            moded("shr", MODE_IMM, num(8));
            op("or", frame_opnd(t));
            store_acc(call, w);
        }
        return;
    }
    if (is("llvm.ctpop.") || is("llvm.ctlz.") || is("llvm.cttz.")) {
        // Run-time helpers in C: unsigned argument, count in ACC.
        static const char *const Suffix[] = {"16", "16", "32", "64", "64"};
        std::string helper = "__zcc_" + name.substr(5, 4) + Suffix[value_words(call)];
        LLVMValueRef fn = runtime_helper(helper);
        if (!fn)
            return;
        LLVMValueRef a = LLVMGetOperand(call, 0);
        int width = int_width(LLVMTypeOf(a));
        push_value(a);
        single("call", symref(use_symbol(fn)));
        addsp(2 * value_words(a));
        if (is("llvm.ctlz.") && width == 8)
            moded("sub", MODE_IMM, num(8));
        if (is("llvm.cttz.") && width == 8) {
            // A zero byte has all 8 bits trailing.
            int t = temp(2);
            store_temp(t);
            moded("cmp", MODE_IMM, num(16));
            std::string keep = new_label();
            single("jz", symref(keep));
            moded("ld", MODE_IMM, num(8));
            store_temp(t);
            label(keep);
            load_temp(t);
        }
        store_acc(call, 0);
        for (int w = 1; w < value_words(call); w++) {
            single("clr");
            store_acc(call, w);
        }
        return;
    }
    if (is("llvm.bitreverse.")) {
        emit_bitreverse(call);
        return;
    }
    if (is("llvm.trap") || is("llvm.debugtrap") || is("llvm.ubsantrap")) {
        LLVMValueRef fn = LLVMGetNamedFunction(Mod, "abort");
        if (fn && !LLVMIsDeclaration(fn)) {
            single("call", symref(use_symbol(fn)));
            return;
        }
        single("sys", num(syscall_number("exit")));
        return;
    }
    if (is("llvm.stacksave") || is("llvm.stackrestore")) {
        fail("variable-length arrays are not supported");
        return;
    }
    fail("the machine has no counterpart of " + name);
}

// ---- Functions ----

static bool is_mem_use(LLVMValueRef user, LLVMValueRef v)
{
    if (!LLVMIsAInstruction(user))
        return false;
    LLVMOpcode o = LLVMGetInstructionOpcode(user);
    if (o == LLVMLoad)
        return true;
    if (o == LLVMStore)
        return LLVMGetOperand(user, 1) == v && LLVMGetOperand(user, 0) != v;
    return false;
}

static bool foldable(LLVMValueRef v);

// True when every use of `v` reads or writes memory through it (or folds it
// further), so its address never has to be computed.
static bool only_addressed(LLVMValueRef v)
{
    for (LLVMUseRef u = LLVMGetFirstUse(v); u; u = LLVMGetNextUse(u)) {
        LLVMValueRef user = LLVMGetUser(u);
        if (is_mem_use(user, v))
            continue;
        if (foldable(user) && LLVMGetOperand(user, 0) == v)
            continue;
        return false;
    }
    return true;
}

static std::unordered_map<LLVMValueRef, bool> FoldMemo;

static bool foldable(LLVMValueRef v)
{
    if (!LLVMIsAInstruction(v))
        return false;
    auto m = FoldMemo.find(v);
    if (m != FoldMemo.end())
        return m->second;
    LLVMOpcode o = LLVMGetInstructionOpcode(v);
    bool ok = false;
    if (o == LLVMGetElementPtr && gep_indices_const(v))
        ok = true;
    else if (o == LLVMBitCast && LLVMGetTypeKind(LLVMTypeOf(v)) == LLVMPointerTypeKind)
        ok = true;
    FoldMemo[v] = false;  // guards against cycles through phis
    if (ok)
        ok = only_addressed(v);
    FoldMemo[v] = ok;
    return ok;
}

// A compare whose only use is the condition of a branch or select.
static bool fusable(LLVMValueRef v)
{
    if (LLVMGetInstructionOpcode(v) != LLVMICmp)
        return false;
    LLVMUseRef u = LLVMGetFirstUse(v);
    if (!u || LLVMGetNextUse(u))
        return false;
    LLVMValueRef user = LLVMGetUser(u);
    LLVMOpcode o = LLVMGetInstructionOpcode(user);
    if (o == LLVMBr)
        return LLVMGetInstructionParent(user) == LLVMGetInstructionParent(v);
    if (o == LLVMSelect)
        return LLVMGetOperand(user, 0) == v;
    return false;
}

static bool is_integer_binary(LLVMOpcode o)
{
    switch (o) {
    case LLVMAdd:
    case LLVMSub:
    case LLVMMul:
    case LLVMUDiv:
    case LLVMSDiv:
    case LLVMURem:
    case LLVMSRem:
    case LLVMShl:
    case LLVMLShr:
    case LLVMAShr:
    case LLVMAnd:
    case LLVMOr:
    case LLVMXor:
        return true;
    default: return false;
    }
}

// Users that read a one-word operand exactly once, through ACC first or
// through its operand (which writes the slot first).
static bool forwardable(LLVMValueRef v)
{
    if (LLVMGetInstructionOpcode(v) == LLVMPHI || LLVMGetTypeKind(LLVMTypeOf(v)) == LLVMVoidTypeKind)
        return false;
    LLVMUseRef u = LLVMGetFirstUse(v);
    if (!u || LLVMGetNextUse(u))
        return false;
    LLVMValueRef user = LLVMGetUser(u);
    if (user != LLVMGetNextInstruction(v) || type_words(LLVMTypeOf(v)) != 1)
        return false;
    LLVMTypeRef rt = LLVMTypeOf(user);
    bool one_word_result = LLVMGetTypeKind(rt) == LLVMVoidTypeKind ||
                           ((LLVMGetTypeKind(rt) == LLVMIntegerTypeKind || LLVMGetTypeKind(rt) == LLVMPointerTypeKind) &&
                            int_width(rt) <= 16);
    if (is_integer_binary(LLVMGetInstructionOpcode(user)))
        return one_word_result;
    switch (LLVMGetInstructionOpcode(user)) {
    case LLVMTrunc:
    case LLVMZExt:
    case LLVMSExt:
    case LLVMPtrToInt:
    case LLVMIntToPtr:
    case LLVMGetElementPtr:
    case LLVMSelect: return one_word_result && !Folded.count(user);
    case LLVMICmp: return true;
    case LLVMStore: return LLVMGetOperand(user, 0) == v;
    case LLVMBr:
    case LLVMSwitch:
    case LLVMRet: return true;
    case LLVMCall: {
        LLVMValueRef callee = LLVMGetCalledValue(user);
        if (LLVMIsAFunction(callee) && value_name(callee).compare(0, 5, "llvm.") == 0)
            return false;
        return LLVMGetCalledValue(user) != v;
    }
    default: return false;
    }
}

static void line_item(LLVMValueRef inst)
{
    if (!LineInfo)
        return;
    unsigned len = 0;
    const char *file = LLVMGetDebugLocFilename(inst, &len);
    unsigned line = LLVMGetDebugLocLine(inst);
    if (!file || !line)
        return;
    std::string s = std::string(file, len) + ":" + std::to_string(line);
    if (s == LastLine)
        return;
    LastLine = s;
    Item it;
    it.kind = IT_LINE;
    it.ref.sym = s;
    Out->push_back(it);
}

static void emit_instruction(LLVMValueRef inst)
{
    CurInst = inst;
    TempUsed = 0;
    LLVMOpcode opc = LLVMGetInstructionOpcode(inst);
    if (is_integer_binary(opc)) {
        emit_binary(inst, opc);
        return;
    }
    switch (opc) {
    case LLVMRet: emit_ret(inst); break;
    case LLVMBr: emit_br(inst); break;
    case LLVMSwitch: emit_switch(inst); break;
    case LLVMUnreachable: break;
    case LLVMAlloca: break;
    case LLVMLoad: emit_load(inst); break;
    case LLVMStore: emit_store(inst); break;
    case LLVMGetElementPtr:
        if (!Folded.count(inst))
            emit_gep(inst);
        break;
    case LLVMTrunc:
    case LLVMZExt:
    case LLVMSExt:
    case LLVMPtrToInt:
    case LLVMIntToPtr:
    case LLVMAddrSpaceCast:
    case LLVMFreeze:
        emit_cast(inst, opc);
        break;
    case LLVMBitCast:
        if (!Folded.count(inst))
            emit_cast(inst, opc);
        break;
    case LLVMICmp:
        if (!Fused.count(inst))
            emit_icmp_value(inst);
        break;
    case LLVMPHI: break;
    case LLVMCall: emit_call(inst); break;
    case LLVMSelect: emit_select(inst); break;
    case LLVMVAArg: emit_va_arg(inst); break;
    case LLVMFAdd:
    case LLVMFSub:
    case LLVMFMul:
    case LLVMFDiv:
    case LLVMFRem: emit_float_binary(inst, opc, LLVMGetOperand(inst, 0), LLVMGetOperand(inst, 1)); break;
    case LLVMFNeg: emit_float_sign(inst, LLVMGetOperand(inst, 0), nullptr, 0x8000, 0); break;
    case LLVMFCmp: emit_fcmp(inst); break;
    case LLVMFPExt:
    case LLVMFPTrunc: emit_float_resize(inst, opc); break;
    case LLVMSIToFP:
    case LLVMUIToFP: emit_int_to_float(inst, opc == LLVMSIToFP); break;
    case LLVMFPToSI:
    case LLVMFPToUI: emit_float_to_int(inst, opc == LLVMFPToSI); break;
    case LLVMInvoke:
    case LLVMLandingPad:
    case LLVMResume: fail("exceptions are not supported"); break;
    case LLVMIndirectBr: fail("computed goto is not supported"); break;
    case LLVMExtractValue: emit_extractvalue(inst); break;
    case LLVMInsertValue: emit_insertvalue(inst); break;
    case LLVMAtomicCmpXchg:
    case LLVMAtomicRMW:
    case LLVMFence: fail("atomic operations are not supported"); break;
    default: fail("this operation is not supported"); break;
    }
}

static bool needs_slot(LLVMValueRef inst)
{
    LLVMOpcode o = LLVMGetInstructionOpcode(inst);
    if (LLVMGetTypeKind(LLVMTypeOf(inst)) == LLVMVoidTypeKind || !LLVMGetFirstUse(inst))
        return false;
    if (o == LLVMAlloca)
        return !only_addressed(inst);
    if (Folded.count(inst) || Fused.count(inst))
        return false;
    return true;
}

// ---- Slots: liveness and coalescing ----

// Values with slots are numbered; sets of them are bit vectors.
typedef std::vector<uint64_t> Bits;

static void bit_set(Bits &b, int i) { b[i / 64] |= 1ULL << (i % 64); }
static void bit_clear(Bits &b, int i) { b[i / 64] &= ~(1ULL << (i % 64)); }
static bool bit_test(const Bits &b, int i) { return (b[i / 64] >> (i % 64)) & 1; }

static int use_count(LLVMValueRef v)
{
    int n = 0;
    for (LLVMUseRef u = LLVMGetFirstUse(v); u; u = LLVMGetNextUse(u))
        n++;
    return n;
}

// Lays out the slot classes and the local variables above `next`: the most
// used first, so that they get the short stack offsets, each at the lowest
// offset where it overlaps nothing it must not share with. Classes share
// words when their values are never live at once (`after` holds, for each
// value, what is live just after its definition; empty when liveness was
// not computed, and then nothing shares); a local variable shares with
// nothing. Arrays and other large locals come last, smallest first.
static void place_frame(const std::vector<LLVMValueRef> &vals, const std::vector<int> &cls,
                        const std::vector<Bits> &after, const std::vector<std::pair<long, LLVMValueRef>> &allocas,
                        int &next)
{
    int n = (int)vals.size(), words = (n + 63) / 64;
    bool shared = !after.empty();
    struct Piece { int cls; long bytes, weight; LLVMValueRef alloca; };
    std::vector<Piece> pieces;
    std::vector<Bits> live(n), members(n);  // per class: live after its definitions, and its values
    std::vector<int> piece_of(n, -1);
    std::vector<char> alone(n, 0);  // classes that share with nothing
    for (int k = 0; k < n; k++) {
        int c = cls[k];
        // A local variable's address is stored at the function's start,
        // before its definition: its slot is not shared.
        if (LLVMGetInstructionOpcode(vals[k]) == LLVMAlloca)
            alone[c] = 1;
        if (piece_of[c] < 0) {
            piece_of[c] = (int)pieces.size();
            pieces.push_back({c, 2L * value_words(vals[k]), 0, nullptr});
            if (shared) {
                live[c].assign(words, 0);
                members[c].assign(words, 0);
            }
        }
        pieces[piece_of[c]].weight += use_count(vals[k]) + 1;
        if (shared) {
            for (int w = 0; w < words; w++)
                live[c][w] |= after[k][w];
            bit_set(members[c], k);
        }
    }
    for (auto &a : allocas)
        pieces.push_back({-1, a.first, use_count(a.second), a.second});
    auto large = [](const Piece &p) { return p.alloca && p.bytes > 8; };
    std::stable_sort(pieces.begin(), pieces.end(), [&](const Piece &x, const Piece &y) {
        if (large(x) != large(y))
            return large(y);
        if (large(x))
            return x.bytes < y.bytes;
        if (x.weight != y.weight)
            return x.weight > y.weight;
        return x.bytes < y.bytes;
    });
    auto clash = [&](int a, int b) {
        if (!shared || a < 0 || b < 0 || alone[a] || alone[b])
            return true;
        for (int w = 0; w < words; w++)
            if ((live[a][w] & members[b][w]) || (live[b][w] & members[a][w]))
                return true;
        return false;
    };
    std::vector<std::vector<int>> used;  // per frame word above `next`: the classes there (-1: a local)
    std::vector<int> offset(n, -1);
    for (const Piece &p : pieces) {
        long at = 0;
        for (;; at++) {
            bool fits = true;
            for (long w = at; w < at + (p.bytes + 1) / 2 && fits && w < (long)used.size(); w++)
                for (int other : used[w])
                    if (clash(p.cls, other)) {
                        fits = false;
                        break;
                    }
            if (fits)
                break;
        }
        long end = at + (p.bytes + 1) / 2;
        if ((long)used.size() < end)
            used.resize(end);
        for (long w = at; w < end; w++)
            used[w].push_back(p.cls);
        if (p.alloca)
            AllocaAt[p.alloca] = next + (int)(2 * at);
        else
            offset[p.cls] = next + (int)(2 * at);
    }
    for (int k = 0; k < n; k++)
        Slot[vals[k]] = offset[cls[k]];
    next += 2 * (int)used.size();
}

// Gives every value that needs a slot its frame offset from `next` on. A phi
// shares its slot with an incoming value when their lifetimes do not
// overlap (one is never live where the other is defined), so that the edge
// copy disappears; then place_frame lays the slots out.
static void assign_slots(LLVMValueRef fn, int &next, const std::vector<std::pair<long, LLVMValueRef>> &allocas)
{
    std::vector<LLVMValueRef> vals;
    std::unordered_map<LLVMValueRef, int> id;
    for (LLVMBasicBlockRef b = LLVMGetFirstBasicBlock(fn); b; b = LLVMGetNextBasicBlock(b))
        for (LLVMValueRef i = LLVMGetFirstInstruction(b); i; i = LLVMGetNextInstruction(i))
            if (Slot.count(i)) {
                id[i] = (int)vals.size();
                vals.push_back(i);
            }
    int n = (int)vals.size(), words = (n + 63) / 64;
    std::vector<int> cls(n);
    for (int k = 0; k < n; k++)
        cls[k] = k;
    bool coalesce = !getenv("ZCC_NO_COALESCE") && n > 0 && n <= 4000;
    if (const char *only = getenv("ZCC_COALESCE_ONLY"))
        coalesce = coalesce && value_name(fn) == only;
    std::vector<Bits> after;
    if (coalesce) {
        std::vector<LLVMBasicBlockRef> blocks;
        std::unordered_map<LLVMBasicBlockRef, int> bid;
        for (LLVMBasicBlockRef b = LLVMGetFirstBasicBlock(fn); b; b = LLVMGetNextBasicBlock(b)) {
            bid[b] = (int)blocks.size();
            blocks.push_back(b);
        }
        int nb = (int)blocks.size();
        std::vector<Bits> live_in(nb, Bits(words)), live_out(nb, Bits(words));
        // Live-out of a block: what its successors need (less their phis),
        // plus what their phis read on the edge from it.
        auto compute_out = [&](int bi, Bits &out) {
            std::fill(out.begin(), out.end(), 0);
            LLVMValueRef term = LLVMGetBasicBlockTerminator(blocks[bi]);
            unsigned ns = term ? LLVMGetNumSuccessors(term) : 0;
            for (unsigned k = 0; k < ns; k++) {
                // Each successor's share on its own: its phis are cleared from
                // what it needs, not from what another successor needs.
                LLVMBasicBlockRef sb = LLVMGetSuccessor(term, k);
                Bits share = live_in[bid[sb]];
                for (LLVMValueRef i = LLVMGetFirstInstruction(sb); i && LLVMGetInstructionOpcode(i) == LLVMPHI;
                     i = LLVMGetNextInstruction(i))
                    if (id.count(i))
                        bit_clear(share, id[i]);
                for (LLVMValueRef i = LLVMGetFirstInstruction(sb); i && LLVMGetInstructionOpcode(i) == LLVMPHI;
                     i = LLVMGetNextInstruction(i)) {
                    unsigned inc = LLVMCountIncoming(i);
                    for (unsigned q = 0; q < inc; q++)
                        if (LLVMGetIncomingBlock(i, q) == blocks[bi] && id.count(LLVMGetIncomingValue(i, q)))
                            bit_set(share, id[LLVMGetIncomingValue(i, q)]);
                }
                for (int w = 0; w < words; w++)
                    out[w] |= share[w];
            }
        };
        // A compare fused into its branch and an address folded into its
        // loads read their operands where their user stands.
        std::function<void(LLVMValueRef, Bits &)> uses_of = [&](LLVMValueRef i, Bits &live) {
            int ops = LLVMGetNumOperands(i);
            for (int k = 0; k < ops; k++) {
                LLVMValueRef o = LLVMGetOperand(i, k);
                if (id.count(o))
                    bit_set(live, id[o]);
                else if (Fused.count(o) || Folded.count(o))
                    uses_of(o, live);
            }
        };
        // Live-in = phis defined here + uses before defs + live-out less defs.
        auto compute_in = [&](int bi, const Bits &out, Bits &in) {
            in = out;
            for (LLVMValueRef i = LLVMGetLastInstruction(blocks[bi]); i; i = LLVMGetPreviousInstruction(i)) {
                if (LLVMGetInstructionOpcode(i) == LLVMPHI) {
                    if (id.count(i))
                        bit_set(in, id[i]);
                    continue;
                }
                if (id.count(i))
                    bit_clear(in, id[i]);
                uses_of(i, in);
            }
        };
        for (bool changed = true; changed;) {
            changed = false;
            for (int bi = nb - 1; bi >= 0; bi--) {
                Bits out(words), in(words);
                compute_out(bi, out);
                compute_in(bi, out, in);
                if (in != live_in[bi] || out != live_out[bi]) {
                    live_in[bi] = in;
                    live_out[bi] = out;
                    changed = true;
                }
            }
        }
        // What is live just after each definition (for phis: at the block's
        // start, where they are all defined at once).
        after.assign(n, Bits(words));
        for (int bi = 0; bi < nb; bi++) {
            Bits live = live_out[bi];
            for (LLVMValueRef i = LLVMGetLastInstruction(blocks[bi]); i; i = LLVMGetPreviousInstruction(i)) {
                if (LLVMGetInstructionOpcode(i) == LLVMPHI)
                    break;
                if (id.count(i)) {
                    after[id[i]] = live;
                    // Results of more than one word (and aggregates) are
                    // written piece by piece while the operands are still
                    // being read.
                    if (value_words(i) > 1 || is_aggregate(LLVMTypeOf(i)))
                        uses_of(i, after[id[i]]);
                    bit_clear(live, id[i]);
                }
                uses_of(i, live);
            }
            for (LLVMValueRef i = LLVMGetFirstInstruction(blocks[bi]); i && LLVMGetInstructionOpcode(i) == LLVMPHI;
                 i = LLVMGetNextInstruction(i))
                if (id.count(i)) {
                    Bits at = live;
                    for (LLVMValueRef j = LLVMGetFirstInstruction(blocks[bi]);
                         j && LLVMGetInstructionOpcode(j) == LLVMPHI; j = LLVMGetNextInstruction(j))
                        if (id.count(j) && j != i)
                            bit_set(at, id[j]);  // phis of a block overlap each other
                    after[id[i]] = at;
                }
        }
        auto interfere = [&](int a, int b) { return bit_test(after[a], b) || bit_test(after[b], a); };
        std::vector<std::vector<int>> members(n);
        for (int k = 0; k < n; k++)
            members[k] = {k};
        for (int k = 0; k < n; k++) {
            LLVMValueRef p = vals[k];
            if (LLVMGetInstructionOpcode(p) != LLVMPHI)
                continue;
            unsigned inc = LLVMCountIncoming(p);
            for (unsigned q = 0; q < inc; q++) {
                LLVMValueRef v = LLVMGetIncomingValue(p, q);
                if (!id.count(v) || LLVMGetInstructionOpcode(v) == LLVMAlloca || Forward.count(v) ||
                    value_words(v) != value_words(p))
                    continue;
                int a = cls[k], b = cls[id[v]];
                if (a == b)
                    continue;
                bool clash = false;
                for (int x : members[a])
                    for (int y : members[b])
                        if (interfere(x, y))
                            clash = true;
                if (clash)
                    continue;
                for (int y : members[b]) {
                    cls[y] = a;
                    members[a].push_back(y);
                }
                members[b].clear();
            }
        }
    }
    place_frame(vals, cls, after, allocas, next);
}

// One pass over a function; pass 1 only measures the temporaries and frame.
static void gen_function_pass(LLVMValueRef fn, int pass, std::vector<Item> &out)
{
    Slot.clear();
    ArgAt.clear();
    AllocaAt.clear();
    Folded.clear();
    Fused.clear();
    FoldMemo.clear();
    BlockName.clear();
    BlockIndex.clear();
    Stubs.clear();
    Out = &out;
    Depth = 0;
    TempUsed = 0;
    PendingV = nullptr;
    Forward.clear();
    CurFn = fn;
    CurInst = nullptr;
    LastLine.clear();
    forget_acc();
    forget_index();

    // Arguments: above the return address, the first one lowest.
    int at = 2;
    for (LLVMValueRef p = LLVMGetFirstParam(fn); p; p = LLVMGetNextParam(p)) {
        ArgAt[p] = at;
        at += 2 * value_words(p);
    }
    FixedArgBytes = at - 2;

    if (pass == 1)
        MaxTemp = 0;
    TempBase = 0;
    int next = pass == 1 ? 0 : MaxTemp;
    std::vector<std::pair<long, LLVMValueRef>> allocas;
    for (LLVMBasicBlockRef b = LLVMGetFirstBasicBlock(fn); b; b = LLVMGetNextBasicBlock(b)) {
        BlockIndex[b] = (int)BlockName.size();
        BlockName[b] = new_label();
        for (LLVMValueRef i = LLVMGetFirstInstruction(b); i; i = LLVMGetNextInstruction(i)) {
            CurInst = i;
            if (foldable(i))
                Folded.insert(i);
            else if (fusable(i))
                Fused.insert(i);
            if (LLVMGetInstructionOpcode(i) == LLVMAlloca) {
                LLVMValueRef count = LLVMGetOperand(i, 0);
                if (b != LLVMGetEntryBasicBlock(fn) || !LLVMIsAConstantInt(count)) {
                    fail("variable-length arrays are not supported");
                    return;
                }
                long size = type_size(LLVMGetAllocatedType(i)) * (long)LLVMConstIntGetZExtValue(count);
                allocas.push_back({(size + 1) & ~1L, i});
            }
        }
    }
    for (LLVMBasicBlockRef b = LLVMGetFirstBasicBlock(fn); b; b = LLVMGetNextBasicBlock(b))
        for (LLVMValueRef i = LLVMGetFirstInstruction(b); i; i = LLVMGetNextInstruction(i)) {
            CurInst = i;
            if (needs_slot(i)) {
                Slot[i] = -1;
                value_words(i);
                if (Failed)
                    return;
            }
        }
    if (!getenv("ZCC_NO_FORWARD"))
        for (auto &sl : Slot)
            if (forwardable(sl.first))
                Forward.insert(sl.first);
    assign_slots(fn, next, allocas);
    ByvalNext = next;
    static int ByvalBytes;
    if (pass == 1)
        ByvalBytes = 0;
    Frame = pass == 1 ? 0 : next + ByvalBytes;
    if (Frame > 0xF000) {
        fail("the function's frame does not fit the machine's data space");
        return;
    }

    label(use_symbol(fn));
    subsp(Frame);
    // Allocas whose address is used as a value get it once, here.
    for (auto &a : allocas)
        if (Slot.count(a.second)) {
            frame_address(AllocaAt[a.second]);
            store_acc(a.second, 0);
        }
    for (LLVMBasicBlockRef b = LLVMGetFirstBasicBlock(fn); b && !Failed; b = LLVMGetNextBasicBlock(b)) {
        NextBlock = LLVMGetNextBasicBlock(b);
        label(block_label(b));
        for (LLVMValueRef i = LLVMGetFirstInstruction(b); i && !Failed; i = LLVMGetNextInstruction(i)) {
            line_item(i);
            emit_instruction(i);
        }
    }
    for (auto &s : Stubs)
        out.insert(out.end(), s.begin(), s.end());
    Stubs.clear();
    if (pass == 1)
        ByvalBytes = ByvalNext - next;
}

// ---- Shared element addresses ----

// A GEP whose indices are constants except the last, an i16 `x` or `x + C`:
// its base, that `x` and that C.
static bool indexed_gep(LLVMValueRef g, LLVMValueRef &x, long &c)
{
    if (!LLVMIsAInstruction(g) || LLVMGetInstructionOpcode(g) != LLVMGetElementPtr)
        return false;
    if (LLVMGetTypeKind(LLVMTypeOf(g)) != LLVMPointerTypeKind)
        return false;
    LLVMValueRef base = LLVMGetOperand(g, 0);
    if (!LLVMIsAConstant(base) && !LLVMIsAArgument(base))
        return false;
    int n = LLVMGetNumOperands(g);
    if (n < 2)
        return false;
    for (int i = 1; i < n - 1; i++)
        if (!LLVMIsAConstantInt(LLVMGetOperand(g, i)))
            return false;
    LLVMValueRef idx = LLVMGetOperand(g, n - 1);
    if (LLVMGetTypeKind(LLVMTypeOf(idx)) != LLVMIntegerTypeKind || int_width(LLVMTypeOf(idx)) != 16)
        return false;
    if (!LLVMIsAInstruction(idx))
        return false;
    x = idx;
    c = 0;
    if (LLVMGetInstructionOpcode(idx) == LLVMAdd && LLVMIsAConstantInt(LLVMGetOperand(idx, 1))
        && LLVMIsAInstruction(LLVMGetOperand(idx, 0))) {
        x = LLVMGetOperand(idx, 0);
        c = LLVMConstIntGetSExtValue(LLVMGetOperand(idx, 1));
    }
    return true;
}

// Same base, same constant indices, same last index.
static bool same_gep_but_last(LLVMValueRef a, LLVMValueRef b)
{
    int n = LLVMGetNumOperands(a);
    if (LLVMGetNumOperands(b) != n || LLVMGetGEPSourceElementType(a) != LLVMGetGEPSourceElementType(b))
        return false;
    for (int i = 0; i < n - 1; i++)
        if (LLVMGetOperand(a, i) != LLVMGetOperand(b, i))
            return false;
    return true;
}

// Where `x` becomes known: after the phis of its block, or right after it.
static bool position_after(LLVMBuilderRef b, LLVMValueRef x)
{
    LLVMValueRef at = LLVMGetNextInstruction(x);
    while (at && LLVMIsAPHINode(at))
        at = LLVMGetNextInstruction(at);
    if (!at)
        return false;
    LLVMPositionBuilder(b, LLVMGetInstructionParent(x), at);
    return true;
}

// Elements a[x] and a[x + C] of one array, with x known in the block that
// reaches a[x + C]: the address of a[x] is computed once, right after x, and
// a[x + C] becomes that address plus C elements, which a load or store
// reaches by [i+n]. x then dies early, so that a counter and its increment
// share one slot. (16-bit index arithmetic wraps like the address does, so
// (x + C) * size = x * size + C * size whatever the flags of the add.)
static void share_element_addresses(LLVMValueRef fn)
{
    std::vector<LLVMValueRef> geps;
    for (LLVMBasicBlockRef bb = LLVMGetFirstBasicBlock(fn); bb; bb = LLVMGetNextBasicBlock(bb))
        for (LLVMValueRef i = LLVMGetFirstInstruction(bb); i; i = LLVMGetNextInstruction(i)) {
            LLVMValueRef x;
            long c;
            if (indexed_gep(i, x, c))
                geps.push_back(i);
        }
    LLVMBuilderRef b = LLVMCreateBuilderInContext(LLVMGetModuleContext(Mod));
    std::unordered_set<LLVMValueRef> gone;
    for (size_t k = 0; k < geps.size(); k++) {
        LLVMValueRef lead = geps[k], x;
        long c;
        if (gone.count(lead) || !indexed_gep(lead, x, c) || c == 0)
            continue;
        LLVMTypeRef elem = LLVMGetElementType(LLVMTypeOf(lead));
        if (!LLVMTypeIsSized(elem))
            continue;
        long size = (long)LLVMABISizeOfType(TD, elem);
        if (LLVMGetInstructionParent(lead) != LLVMGetInstructionParent(x))
            continue;
        // The group: every GEP of the same element array with index x + C'.
        std::vector<std::pair<LLVMValueRef, long>> group;
        LLVMValueRef twin = nullptr;
        for (LLVMValueRef g : geps) {
            LLVMValueRef gx;
            long gc;
            if (gone.count(g) || !indexed_gep(g, gx, gc) || gx != x || !same_gep_but_last(g, lead))
                continue;
            if (gc == 0)
                twin = twin ? twin : g;
            else if (gc > 0 && gc * size + size <= 256)
                group.push_back({g, gc});
        }
        if (!twin || !position_after(b, x))
            continue;
        // a[x] itself, moved (or made) right after x.
        int n = LLVMGetNumOperands(lead);
        std::vector<LLVMValueRef> idx;
        for (int i = 1; i < n - 1; i++)
            idx.push_back(LLVMGetOperand(lead, i));
        idx.push_back(x);
        LLVMValueRef p = LLVMBuildGEP2(b, LLVMGetGEPSourceElementType(lead), LLVMGetOperand(lead, 0),
                                       idx.data(), (unsigned)idx.size(), "");
        for (LLVMValueRef g : geps) {
            LLVMValueRef gx;
            long gc;
            if (gone.count(g) || !indexed_gep(g, gx, gc) || gx != x || gc != 0 || !same_gep_but_last(g, lead))
                continue;
            LLVMReplaceAllUsesWith(g, p);
            gone.insert(g);
        }
        for (auto &m : group) {
            LLVMPositionBuilderBefore(b, m.first);
            LLVMValueRef off = LLVMConstInt(LLVMTypeOf(x), (unsigned long long)m.second, 0);
            LLVMValueRef q = LLVMBuildGEP2(b, elem, p, &off, 1, "");
            LLVMReplaceAllUsesWith(m.first, q);
            gone.insert(m.first);
        }
    }
    for (LLVMValueRef g : gone)
        LLVMInstructionEraseFromParent(g);
    LLVMDisposeBuilder(b);
}

// Moves a pure one-word operation up to just after its operand `v` when it
// is v's only user in the same block and its other operands are known by
// then, so that v passes to it in ACC instead of through its slot (a call's
// result added at once, for example). Division stays where it is: it may
// stop the machine, and the instructions between may not return.
static bool movable_user(LLVMValueRef user)
{
    LLVMOpcode o = LLVMGetInstructionOpcode(user);
    switch (o) {
    case LLVMAdd:
    case LLVMSub:
    case LLVMMul:
    case LLVMShl:
    case LLVMLShr:
    case LLVMAShr:
    case LLVMAnd:
    case LLVMOr:
    case LLVMXor:
    case LLVMTrunc:
    case LLVMZExt:
    case LLVMSExt:
        return int_width(LLVMTypeOf(user)) <= 16;
    default: return false;
    }
}

static void hoist_single_users(LLVMValueRef fn)
{
    if (getenv("ZCC_NO_HOIST"))
        return;
    LLVMBuilderRef b = LLVMCreateBuilderInContext(LLVMGetModuleContext(Mod));
    for (LLVMBasicBlockRef bb = LLVMGetFirstBasicBlock(fn); bb; bb = LLVMGetNextBasicBlock(bb)) {
        std::unordered_map<LLVMValueRef, int> pos;
        int k = 0;
        for (LLVMValueRef i = LLVMGetFirstInstruction(bb); i; i = LLVMGetNextInstruction(i))
            pos[i] = k++;
        for (LLVMValueRef v = LLVMGetFirstInstruction(bb); v; v = LLVMGetNextInstruction(v)) {
            LLVMUseRef u = LLVMGetFirstUse(v);
            if (!u || LLVMGetNextUse(u) || LLVMIsAPHINode(v))
                continue;
            LLVMValueRef user = LLVMGetUser(u);
            if (!LLVMIsAInstruction(user) || LLVMGetInstructionParent(user) != bb || user == LLVMGetNextInstruction(v) ||
                !movable_user(user) || int_width(LLVMTypeOf(v)) == 0 || int_width(LLVMTypeOf(v)) > 16)
                continue;
            bool ready = true;
            for (int n = 0; n < LLVMGetNumOperands(user) && ready; n++) {
                LLVMValueRef o = LLVMGetOperand(user, n);
                if (o != v && LLVMIsAInstruction(o) && LLVMGetInstructionParent(o) == bb && pos[o] > pos[v])
                    ready = false;
            }
            if (!ready || !position_after(b, v))
                continue;
            LLVMInstructionRemoveFromParent(user);
            LLVMInsertIntoBuilder(b, user);
            pos[user] = pos[v];  // its own users still come after it
        }
    }
    LLVMDisposeBuilder(b);
}

static void gen_function(LLVMValueRef fn)
{
    share_element_addresses(fn);
    hoist_single_users(fn);
    std::vector<Item> first, second;
    int labels = LabelCount;
    gen_function_pass(fn, 1, first);
    if (Failed)
        return;
    LabelCount = labels;
    gen_function_pass(fn, 2, second);
    Prog->code.insert(Prog->code.end(), second.begin(), second.end());
}

// A function that is a system call, called through a pointer: a stub that
// passes its arguments on in the system call's order.
static void gen_syscall_stub(LLVMValueRef fn, int number)
{
    std::vector<Item> out;
    Out = &out;
    Depth = 0;
    Frame = 0;
    CurFn = fn;
    LLVMTypeRef ft = LLVMGlobalGetValueType(fn);
    if (LLVMIsFunctionVarArg(ft)) {
        fail("a system call with a variable number of arguments cannot be called through a pointer");
        return;
    }
    label(use_symbol(fn));
    int at = 2, words = 0;
    std::vector<std::pair<int, int>> params;  // offset, words
    for (LLVMValueRef p = LLVMGetFirstParam(fn); p; p = LLVMGetNextParam(p)) {
        int n = value_words(p);
        params.push_back({at, n});
        at += 2 * n;
        words += n;
    }
    for (auto &p : params)
        for (int w = p.second - 1; w >= 0; w--) {
            op("ld", frame_opnd(p.first + 2 * w));
            single("pusha");
        }
    single("sys", num(number));
    addsp(2 * words);
    single("ret");
    Prog->code.insert(Prog->code.end(), out.begin(), out.end());
}

// ---- Data ----

static void put_const(LLVMValueRef c, std::vector<uint8_t> &bytes, long at, DataObj &obj)
{
    LLVMTypeRef t = LLVMTypeOf(c);
    long size = store_size(t);
    unsigned long long fbits;
    if (float_bits(c, fbits)) {
        for (long k = 0; k < size && k < 8; k++)
            bytes[at + k] = (uint8_t)(fbits >> (8 * k));
        return;
    }
    if (LLVMIsAConstantAggregateZero(c) || LLVMIsAConstantPointerNull(c) || LLVMIsAUndefValue(c))
        return;
    if (LLVMIsAConstantInt(c)) {
        unsigned long long v = LLVMConstIntGetZExtValue(c);
        for (long k = 0; k < size && k < 8; k++)
            bytes[at + k] = (uint8_t)(v >> (8 * k));
        return;
    }
    if (LLVMIsAConstantDataSequential(c)) {
        unsigned n = LLVMGetTypeKind(t) == LLVMArrayTypeKind ? LLVMGetArrayLength(t) : LLVMGetVectorSize(t);
        long es = type_size(LLVMGetElementType(t));
        for (unsigned k = 0; k < n && !Failed; k++)
            put_const(LLVMGetElementAsConstant(c, k), bytes, at + k * es, obj);
        return;
    }
    if (LLVMIsAConstantStruct(c)) {
        unsigned n = (unsigned)LLVMGetNumOperands(c);
        for (unsigned k = 0; k < n && !Failed; k++)
            put_const(LLVMGetOperand(c, k), bytes, at + (long)LLVMOffsetOfElement(TD, t, k), obj);
        return;
    }
    if (LLVMIsAConstantArray(c) || LLVMIsAConstantVector(c)) {
        unsigned n = (unsigned)LLVMGetNumOperands(c);
        long es = type_size(LLVMGetElementType(t));
        for (unsigned k = 0; k < n && !Failed; k++)
            put_const(LLVMGetOperand(c, k), bytes, at + k * es, obj);
        return;
    }
    Ref r;
    if (!const_ref(c, r)) {
        fail("unsupported constant in an initialiser");
        return;
    }
    if (r.sym.empty()) {
        for (long k = 0; k < size && k < 8; k++)
            bytes[at + k] = (uint8_t)((unsigned long)r.off >> (8 * k));
        return;
    }
    obj.relocs.push_back({(int)at, r});
}

static void gen_global(LLVMValueRef g)
{
    CurFn = nullptr;
    CurInst = nullptr;
    std::string name = SymName[g];
    if (LLVMIsThreadLocal(g)) {
        fail("thread-local storage is not supported: " + value_name(g));
        return;
    }
    if (LLVMIsDeclaration(g)) {
        fail("undefined reference to '" + value_name(g) + "'");
        return;
    }
    LLVMValueRef init = LLVMGetInitializer(g);
    LLVMTypeRef t = LLVMGlobalGetValueType(g);
    DataObj obj;
    obj.sym = name;
    long size = type_size(t);
    if (size > 0xFF00) {
        fail("the object " + value_name(g) + " does not fit the machine's data space");
        return;
    }
    obj.bytes.assign(size, 0);
    unsigned align = LLVMGetAlignment(g);
    obj.align = align >= 2 ? 2 : 1;
    put_const(init, obj.bytes, 0, obj);
    std::sort(obj.relocs.begin(), obj.relocs.end(),
              [](const std::pair<int, Ref> &a, const std::pair<int, Ref> &b) { return a.first < b.first; });
    bool zero = obj.relocs.empty();
    for (uint8_t b : obj.bytes)
        if (b)
            zero = false;
    obj.zero = zero;
    Prog->data.push_back(obj);
}

// ---- Program ----

// Whether this program runs nested (started by another's exec call): the
// compare flags and the division remainder are 0 when the process starts
// and are the only registers a nested program gets from its caller as they
// were, and no instruction but a compare or a division changes them (a
// compare never leaves the flags at 0). So a program finds both 0 exactly
// when nothing has compared or divided before it, that is when it is the
// first program, or when a caller that never compared or divided started it.
// The library's exit reads __zcc_nested; the compare at the end marks the
// process so that every program this one starts finds itself nested.
static void startup_nesting()
{
    LLVMValueRef nested = LLVMGetNamedGlobal(Mod, "__zcc_nested");
    if (nested && !LLVMIsDeclaration(nested)) {
        Ref at = symref(use_symbol(nested));
        single("ldalt");
        moded("st", MODE_DIR, at);
        single("ult");  // flags & 2: below
        moded("or", MODE_DIR, at);
        moded("st", MODE_DIR, at);
        single("uge");  // flags & 5: equal or above
        moded("or", MODE_DIR, at);
        moded("st", MODE_DIR, at);
    }
    moded("cmp", MODE_IMM, num(0));
}

static void gen_startup(LLVMValueRef main_fn)
{
    std::vector<Item> out;
    Out = &out;
    Depth = 0;
    Frame = 0;
    startup_nesting();
    // Heap after the data, then main(argc, argv) from the argument frame
    // (slot 0: the array's address, slot 1: argc), then exit(status).
    moded("ldi", MODE_IMM, symref("__zcc_heap"));
    single("sys", num(0));
    moded("ld", MODE_STKO, num(0));
    single("pusha");
    moded("ld", MODE_STKO, num(4));
    single("pusha");
    single("call", symref(use_symbol(main_fn)));
    single("pusha");
    LLVMValueRef ex = LLVMGetNamedFunction(Mod, "exit");
    if (ex && !LLVMIsDeclaration(ex))
        single("call", symref(use_symbol(ex)));
    single("sys", num(syscall_number("halt")));
    Prog->code.insert(Prog->code.end(), out.begin(), out.end());
}

// fshl(a, b, c) (the optimiser's rotates and double shifts): a when c % w is
// 0, else a << s | b >> (w - s); fshr is b, else b >> s | a << (w - s).
static LLVMValueRef build_funnel_shift(LLVMBuilderRef bld, LLVMValueRef call, bool left)
{
    LLVMTypeRef t = LLVMTypeOf(call);
    unsigned w = LLVMGetIntTypeWidth(t);
    LLVMValueRef a = LLVMGetOperand(call, 0), b = LLVMGetOperand(call, 1);
    LLVMValueRef s = LLVMBuildAnd(bld, LLVMGetOperand(call, 2), LLVMConstInt(t, w - 1, 0), "");
    if (LLVMIsAConstantInt(s) && LLVMConstIntGetZExtValue(s) == 0)
        return left ? a : b;
    LLVMValueRef rest = LLVMBuildSub(bld, LLVMConstInt(t, w, 0), s, "");
    LLVMValueRef hi = LLVMBuildShl(bld, a, left ? s : rest, "");
    LLVMValueRef lo = LLVMBuildLShr(bld, b, left ? rest : s, "");
    LLVMValueRef r = LLVMBuildOr(bld, hi, lo, "");
    if (LLVMIsAConstantInt(s))
        return r;
    LLVMValueRef zero = LLVMBuildICmp(bld, LLVMIntEQ, s, LLVMConstInt(t, 0, 0), "");
    return LLVMBuildSelect(bld, zero, left ? a : b, r, "");
}

// Saturating add and subtract (the optimiser makes them of "a > b ? a - b :
// 0" and the like): the plain result unless it overflowed, else the limit
// on the side of the overflow.
static LLVMValueRef build_saturating(LLVMBuilderRef bld, LLVMValueRef call, bool sgn, bool sub)
{
    LLVMTypeRef t = LLVMTypeOf(call);
    unsigned w = LLVMGetIntTypeWidth(t);
    LLVMValueRef a = LLVMGetOperand(call, 0), b = LLVMGetOperand(call, 1);
    LLVMValueRef r = sub ? LLVMBuildSub(bld, a, b, "") : LLVMBuildAdd(bld, a, b, "");
    LLVMValueRef zero = LLVMConstInt(t, 0, 0);
    if (!sgn) {
        LLVMValueRef over = LLVMBuildICmp(bld, LLVMIntULT, sub ? a : r, sub ? b : a, "");
        return LLVMBuildSelect(bld, over, sub ? zero : LLVMConstAllOnes(t), r, "");
    }
    // add: (a ^ r) & (b ^ r) < 0; sub: (a ^ b) & (a ^ r) < 0. The limit is
    // MAX for a >= 0 and MIN below: (a >> (w - 1)) ^ MAX.
    LLVMValueRef x = LLVMBuildXor(bld, a, sub ? b : r, ""), y = LLVMBuildXor(bld, sub ? a : b, r, "");
    LLVMValueRef over = LLVMBuildICmp(bld, LLVMIntSLT, LLVMBuildAnd(bld, x, y, ""), zero, "");
    LLVMValueRef max = LLVMConstLShr(LLVMConstAllOnes(t), LLVMConstInt(t, 1, 0));
    LLVMValueRef limit = LLVMBuildXor(bld, LLVMBuildAShr(bld, a, LLVMConstInt(t, w - 1, 0), ""), max, "");
    return LLVMBuildSelect(bld, over, limit, r, "");
}

// Constant expressions on addresses: the back end folds an address plus or
// minus a number (and casts and element offsets of it) into the program's
// relocations; any other arithmetic on an address, such as "(unsigned)&a[1]
// % 4" or "(unsigned long long)&g", is only known once the program is laid
// out, so it becomes instructions that compute it at run time.
static bool has_global(LLVMValueRef c)
{
    if (LLVMIsAGlobalValue(c))
        return true;
    if (!LLVMIsAConstantExpr(c))
        return false;
    for (int i = 0; i < LLVMGetNumOperands(c); i++)
        if (has_global(LLVMGetOperand(c, i)))
            return true;
    return false;
}

static bool needs_run_time(LLVMValueRef c)
{
    if (!LLVMIsAConstantExpr(c) || !has_global(c))
        return false;
    LLVMTypeKind k = LLVMGetTypeKind(LLVMTypeOf(c));
    if (k != LLVMIntegerTypeKind && k != LLVMPointerTypeKind)
        return false;
    LLVMOpcode opc = LLVMGetConstOpcode(c);
    for (int i = 0; i < LLVMGetNumOperands(c); i++)
        if (needs_run_time(LLVMGetOperand(c, i)))
            return true;
    switch (opc) {
    case LLVMGetElementPtr:
    case LLVMBitCast:
    case LLVMAddrSpaceCast:
    case LLVMPtrToInt:
    case LLVMIntToPtr: return false;
    case LLVMAdd: return has_global(LLVMGetOperand(c, 0)) && has_global(LLVMGetOperand(c, 1));
    case LLVMSub: return has_global(LLVMGetOperand(c, 1));
    case LLVMICmp: return LLVMGetICmpPredicate(c) != LLVMIntEQ && LLVMGetICmpPredicate(c) != LLVMIntNE;
    default: return true;
    }
}

// The builder folds operations on constants back into constant
// expressions, so each is built on a stand-in (a freeze of its first
// operand) that is then replaced by the operand itself.
static LLVMValueRef run_time_value(LLVMBuilderRef bld, LLVMValueRef c)
{
    if (!needs_run_time(c))
        return c;
    LLVMOpcode opc = LLVMGetConstOpcode(c);
    std::vector<LLVMValueRef> ops;
    for (int i = 0; i < LLVMGetNumOperands(c); i++)
        ops.push_back(run_time_value(bld, LLVMGetOperand(c, i)));
    LLVMValueRef stand = LLVMBuildFreeze(bld, ops[0], ""), r;
    if (opc == LLVMICmp)
        r = LLVMBuildICmp(bld, LLVMGetICmpPredicate(c), stand, ops[1], "");
    else if (opc == LLVMSelect)
        r = LLVMBuildSelect(bld, stand, ops[1], ops[2], "");
    else if (opc == LLVMTrunc || opc == LLVMZExt || opc == LLVMSExt || opc == LLVMPtrToInt || opc == LLVMIntToPtr ||
             opc == LLVMBitCast || opc == LLVMAddrSpaceCast)
        r = LLVMBuildCast(bld, opc, stand, LLVMTypeOf(c), "");
    else if (opc >= LLVMAdd && opc <= LLVMXor && ops.size() == 2)
        r = LLVMBuildBinOp(bld, opc, stand, ops[1], "");
    else
        r = nullptr;  // refused later as before
    if (!r || !LLVMIsAInstruction(r)) {
        LLVMInstructionEraseFromParent(stand);
        return c;
    }
    LLVMSetOperand(r, 0, ops[0]);
    LLVMInstructionEraseFromParent(stand);
    return r;
}

// A phi's operand is computed at the end of the block it comes from (once
// for a block that reaches the phi by several edges).
static void compute_addresses_at_run_time(LLVMBuilderRef bld, LLVMValueRef inst)
{
    bool phi = LLVMIsAPHINode(inst) != nullptr;
    std::vector<std::pair<LLVMBasicBlockRef, LLVMValueRef>> done;
    for (int i = 0; i < LLVMGetNumOperands(inst); i++) {
        LLVMValueRef c = LLVMGetOperand(inst, i), v = nullptr;
        if (!needs_run_time(c))
            continue;
        LLVMBasicBlockRef from = phi ? LLVMGetIncomingBlock(inst, (unsigned)i) : nullptr;
        for (auto &d : done)
            if (d.first == from)
                v = d.second;
        if (!v) {
            LLVMPositionBuilderBefore(bld, phi ? LLVMGetBasicBlockTerminator(from) : inst);
            LLVMSetCurrentDebugLocation2(bld, LLVMInstructionGetDebugLoc(inst));
            v = run_time_value(bld, c);
            if (phi)
                done.push_back({from, v});
        }
        LLVMSetOperand(inst, (unsigned)i, v);
    }
}

// ---- Integers of odd widths ----
//
// clang checks __builtin_*_overflow on operands of mixed signedness in one
// bit more than the widest (17 or 33 bits), and the optimiser narrows some
// values to odd widths. Such a value of M bits is carried in the next width
// the machine has (W = 16, 32 or 64, M < W), sign-extended from bit M - 1:
// comparisons, signed and unsigned, then work unchanged on the wide value,
// bitwise operations keep the form, and the other operations are done at W
// and brought back to it. A function using them in any other way is left
// as it is (and refused as before).

static bool odd_int(LLVMTypeRef t)
{
    if (LLVMGetTypeKind(t) != LLVMIntegerTypeKind)
        return false;
    unsigned w = LLVMGetIntTypeWidth(t);
    return w != 1 && w != 8 && w != 16 && w != 32 && w < 64;
}

static bool odd_overflow_call(LLVMValueRef v)
{
    if (!LLVMIsACallInst(v) || !LLVMIsAFunction(LLVMGetCalledValue(v)))
        return false;
    std::string name = value_name(LLVMGetCalledValue(v));
    return name.find(".with.overflow.") != std::string::npos && name.compare(0, 5, "llvm.") == 0 &&
           odd_int(LLVMTypeOf(LLVMGetOperand(v, 0)));
}

static unsigned carried_width(unsigned m) { return m < 16 ? 16 : m < 32 ? 32 : 64; }

struct OddWidths {
    LLVMModuleRef mod;
    LLVMBuilderRef bld;
    std::unordered_map<LLVMValueRef, LLVMValueRef> wide;  // odd value -> carried form
    std::vector<LLVMValueRef> gone;                       // replaced instructions
};

// Whether every odd-width value of the function is one this pass carries.
static bool odd_widths_handled(LLVMValueRef fn, bool &any)
{
    any = false;
    for (LLVMBasicBlockRef bb = LLVMGetFirstBasicBlock(fn); bb; bb = LLVMGetNextBasicBlock(bb))
        for (LLVMValueRef i = LLVMGetFirstInstruction(bb); i; i = LLVMGetNextInstruction(i)) {
            bool odd = odd_int(LLVMTypeOf(i));
            if (odd_overflow_call(i)) {
                any = true;
                for (LLVMUseRef u = LLVMGetFirstUse(i); u; u = LLVMGetNextUse(u))
                    if (!LLVMIsAExtractValueInst(LLVMGetUser(u)))
                        return false;
                continue;
            }
            bool odd_operand = false;
            for (int k = 0; k < LLVMGetNumOperands(i); k++) {
                LLVMValueRef o = LLVMGetOperand(i, k);
                if (!odd_int(LLVMTypeOf(o)))
                    continue;
                odd_operand = true;
                if (!LLVMIsAInstruction(o) && !LLVMIsAConstantInt(o))
                    return false;
            }
            if (!odd && !odd_operand)
                continue;
            any = true;
            switch (LLVMGetInstructionOpcode(i)) {
            case LLVMSExt:
            case LLVMZExt:
            case LLVMTrunc:
            case LLVMAdd:
            case LLVMSub:
            case LLVMMul:
            case LLVMAnd:
            case LLVMOr:
            case LLVMXor:
            case LLVMShl:
            case LLVMLShr:
            case LLVMAShr:
            case LLVMUDiv:
            case LLVMSDiv:
            case LLVMURem:
            case LLVMSRem:
            case LLVMSelect:
            case LLVMPHI:
            case LLVMICmp: break;
            case LLVMExtractValue:
                if (odd_overflow_call(LLVMGetOperand(i, 0)))
                    break;
                return false;
            default: return false;
            }
        }
    return true;
}

static LLVMValueRef odd_to_wide(OddWidths &ow, LLVMValueRef v);

static LLVMModuleRef CurModule;  // the module widen_odd_integers works on

static LLVMTypeRef int_type(unsigned w) { return LLVMIntTypeInContext(LLVMGetModuleContext(CurModule), w); }

// The carried form of a W-bit value holding M significant bits.
static LLVMValueRef sign_form(LLVMBuilderRef bld, LLVMValueRef v, unsigned m)
{
    unsigned w = LLVMGetIntTypeWidth(LLVMTypeOf(v));
    LLVMValueRef k = LLVMConstInt(LLVMTypeOf(v), w - m, 0);
    return LLVMBuildAShr(bld, LLVMBuildShl(bld, v, k, ""), k, "");
}

static LLVMValueRef zero_form(LLVMBuilderRef bld, LLVMValueRef v, unsigned m)
{
    return LLVMBuildAnd(bld, v, LLVMConstInt(LLVMTypeOf(v), (1ULL << m) - 1, 0), "");
}

static LLVMValueRef resize(LLVMBuilderRef bld, LLVMValueRef v, unsigned to, bool sgn)
{
    unsigned from = LLVMGetIntTypeWidth(LLVMTypeOf(v));
    if (to == from)
        return v;
    if (to < from)
        return LLVMBuildTrunc(bld, v, int_type(to), "");
    return sgn ? LLVMBuildSExt(bld, v, int_type(to), "") : LLVMBuildZExt(bld, v, int_type(to), "");
}

// An operand as a value of `w` bits: the carried form of an odd one (zero
// extended from its width when `zero`), an ordinary one extended.
static LLVMValueRef operand_at(OddWidths &ow, LLVMValueRef v, unsigned w, bool zero)
{
    LLVMTypeRef t = LLVMTypeOf(v);
    if (!odd_int(t))
        return resize(ow.bld, v, w, !zero);
    LLVMValueRef c = odd_to_wide(ow, v);
    if (zero)
        c = zero_form(ow.bld, c, LLVMGetIntTypeWidth(t));
    return resize(ow.bld, c, w, !zero);
}

// {value, flag} of an overflow check at M bits, done at W bits (where an
// add or subtract cannot overflow, and a multiply is checked at W too).
static void odd_overflow(OddWidths &ow, LLVMValueRef call)
{
    std::string name = value_name(LLVMGetCalledValue(call));
    bool sgn = name[5] == 's';
    std::string what = name.substr(6, 3);
    unsigned m = LLVMGetIntTypeWidth(LLVMTypeOf(LLVMGetOperand(call, 0))), w = carried_width(m);
    LLVMValueRef a = odd_to_wide(ow, LLVMGetOperand(call, 0)), b = odd_to_wide(ow, LLVMGetOperand(call, 1));
    LLVMPositionBuilderBefore(ow.bld, call);
    LLVMSetCurrentDebugLocation2(ow.bld, LLVMInstructionGetDebugLoc(call));
    if (!sgn) {
        a = zero_form(ow.bld, a, m);
        b = zero_form(ow.bld, b, m);
    }
    LLVMValueRef r, flag;
    if (what == "mul") {
        std::string base = sgn ? "llvm.smul.with.overflow" : "llvm.umul.with.overflow";
        unsigned id = LLVMLookupIntrinsicID(base.c_str(), base.size());
        LLVMTypeRef wt = int_type(w);
        LLVMValueRef fn = LLVMGetIntrinsicDeclaration(ow.mod, id, &wt, 1);
        LLVMValueRef args[2] = {a, b};
        LLVMValueRef pair = LLVMBuildCall2(ow.bld, LLVMIntrinsicGetType(LLVMGetModuleContext(ow.mod), id, &wt, 1), fn,
                                           args, 2, "");
        r = LLVMBuildExtractValue(ow.bld, pair, 0, "");
        flag = LLVMBuildExtractValue(ow.bld, pair, 1, "");
    } else {
        r = what == "add" ? LLVMBuildAdd(ow.bld, a, b, "") : LLVMBuildSub(ow.bld, a, b, "");
        flag = LLVMConstInt(LLVMInt1TypeInContext(LLVMGetModuleContext(ow.mod)), 0, 0);
    }
    LLVMValueRef value = sign_form(ow.bld, r, m);
    LLVMValueRef outside = sgn ? LLVMBuildICmp(ow.bld, LLVMIntNE, r, value, "")
                               : LLVMBuildICmp(ow.bld, LLVMIntNE, r, zero_form(ow.bld, r, m), "");
    flag = LLVMBuildOr(ow.bld, flag, outside, "");
    std::vector<LLVMValueRef> users;
    for (LLVMUseRef u = LLVMGetFirstUse(call); u; u = LLVMGetNextUse(u))
        users.push_back(LLVMGetUser(u));
    for (LLVMValueRef x : users) {
        unsigned idx = *LLVMGetIndices(x);
        ow.wide[x] = value;
        if (idx == 1) {
            LLVMReplaceAllUsesWith(x, flag);
            ow.wide.erase(x);
        }
        ow.gone.push_back(x);
    }
    ow.gone.push_back(call);
}

static LLVMValueRef odd_to_wide(OddWidths &ow, LLVMValueRef v)
{
    auto it = ow.wide.find(v);
    if (it != ow.wide.end())
        return it->second;
    unsigned m = LLVMGetIntTypeWidth(LLVMTypeOf(v)), w = carried_width(m);
    if (LLVMIsAConstantInt(v))
        return LLVMConstInt(int_type(w), (unsigned long long)LLVMConstIntGetSExtValue(v), 1);
    if (LLVMIsAExtractValueInst(v)) {
        odd_overflow(ow, LLVMGetOperand(v, 0));
        return ow.wide[v];
    }
    LLVMOpcode opc = LLVMGetInstructionOpcode(v);
    LLVMValueRef r;
    if (opc == LLVMPHI) {
        LLVMPositionBuilderBefore(ow.bld, v);
        r = LLVMBuildPhi(ow.bld, int_type(w), "");
        ow.wide[v] = r;
        ow.gone.push_back(v);
        for (unsigned k = 0; k < LLVMCountIncoming(v); k++) {
            LLVMValueRef in = odd_to_wide(ow, LLVMGetIncomingValue(v, k));
            LLVMBasicBlockRef from = LLVMGetIncomingBlock(v, k);
            LLVMAddIncoming(r, &in, &from, 1);
        }
        return r;
    }
    // Operands first: making them moves the builder.
    std::vector<LLVMValueRef> ops;
    bool zero = opc == LLVMLShr || opc == LLVMUDiv || opc == LLVMURem;
    for (int k = 0; k < LLVMGetNumOperands(v); k++) {
        LLVMValueRef o = LLVMGetOperand(v, k);
        LLVMValueRef c = odd_int(LLVMTypeOf(o)) ? odd_to_wide(ow, o) : o;
        ops.push_back(opc == LLVMZExt || opc == LLVMSExt ? o : c);
    }
    LLVMPositionBuilderBefore(ow.bld, v);
    LLVMSetCurrentDebugLocation2(ow.bld, LLVMInstructionGetDebugLoc(v));
    switch (opc) {
    case LLVMSExt:
    case LLVMZExt: r = operand_at(ow, ops[0], w, opc == LLVMZExt); break;
    case LLVMTrunc: r = sign_form(ow.bld, resize(ow.bld, ops[0], w, false), m); break;
    case LLVMAnd:
    case LLVMOr:
    case LLVMXor:
    case LLVMAShr:
    case LLVMSDiv:
    case LLVMSRem: r = LLVMBuildBinOp(ow.bld, opc, ops[0], ops[1], ""); break;
    case LLVMSelect: r = LLVMBuildSelect(ow.bld, ops[0], ops[1], ops[2], ""); break;
    default:
        if (zero) {
            ops[0] = zero_form(ow.bld, ops[0], m);
            ops[1] = zero_form(ow.bld, ops[1], m);
        }
        r = sign_form(ow.bld, LLVMBuildBinOp(ow.bld, opc, ops[0], ops[1], ""), m);
        break;
    }
    if (opc == LLVMAShr || opc == LLVMSDiv || opc == LLVMSRem)
        r = sign_form(ow.bld, r, m);
    ow.wide[v] = r;
    ow.gone.push_back(v);
    return r;
}

// An ordinary instruction with odd operands: the same on their carried forms.
static void odd_user(OddWidths &ow, LLVMValueRef i)
{
    LLVMOpcode opc = LLVMGetInstructionOpcode(i);
    if (opc == LLVMExtractValue || opc == LLVMPHI || opc == LLVMSelect)
        return;  // done with their overflow call, or odd themselves
    LLVMValueRef a = LLVMGetOperand(i, 0);
    unsigned to = int_width(LLVMTypeOf(i));
    LLVMValueRef r;
    if (opc == LLVMICmp) {
        LLVMValueRef x = odd_to_wide(ow, a), y = odd_to_wide(ow, LLVMGetOperand(i, 1));
        LLVMPositionBuilderBefore(ow.bld, i);
        LLVMSetCurrentDebugLocation2(ow.bld, LLVMInstructionGetDebugLoc(i));
        r = LLVMBuildICmp(ow.bld, LLVMGetICmpPredicate(i), x, y, "");
    } else {
        LLVMValueRef x = odd_to_wide(ow, a);
        LLVMPositionBuilderBefore(ow.bld, i);
        LLVMSetCurrentDebugLocation2(ow.bld, LLVMInstructionGetDebugLoc(i));
        if (opc == LLVMZExt)
            x = zero_form(ow.bld, x, LLVMGetIntTypeWidth(LLVMTypeOf(a)));
        r = resize(ow.bld, x, to, opc != LLVMZExt);
    }
    LLVMReplaceAllUsesWith(i, r);
    ow.gone.push_back(i);
}

static void widen_odd_integers(LLVMModuleRef module)
{
    OddWidths ow;
    ow.mod = module;
    CurModule = module;
    ow.bld = LLVMCreateBuilderInContext(LLVMGetModuleContext(module));
    for (LLVMValueRef fn = LLVMGetFirstFunction(module); fn; fn = LLVMGetNextFunction(fn)) {
        bool any;
        if (!odd_widths_handled(fn, any) || !any)
            continue;
        ow.wide.clear();
        ow.gone.clear();
        std::vector<LLVMValueRef> work;
        for (LLVMBasicBlockRef bb = LLVMGetFirstBasicBlock(fn); bb; bb = LLVMGetNextBasicBlock(bb))
            for (LLVMValueRef i = LLVMGetFirstInstruction(bb); i; i = LLVMGetNextInstruction(i))
                work.push_back(i);
        for (LLVMValueRef i : work) {
            if (odd_overflow_call(i)) {
                if (std::find(ow.gone.begin(), ow.gone.end(), i) == ow.gone.end())
                    odd_overflow(ow, i);
                continue;
            }
            bool odd_operand = false;
            for (int k = 0; k < LLVMGetNumOperands(i); k++)
                odd_operand |= odd_int(LLVMTypeOf(LLVMGetOperand(i, k)));
            if (odd_int(LLVMTypeOf(i)))
                odd_to_wide(ow, i);
            else if (odd_operand)
                odd_user(ow, i);
        }
        for (LLVMValueRef g : ow.gone)
            LLVMReplaceAllUsesWith(g, LLVMGetUndef(LLVMTypeOf(g)));
        for (LLVMValueRef g : ow.gone)
            LLVMInstructionEraseFromParent(g);
    }
    LLVMDisposeBuilder(ow.bld);
}

// Intrinsics that are short sequences of plain operations become them
// before code is made, so they work at every width the back end has.
static void lower_to_plain_ops(LLVMModuleRef module)
{
    LLVMBuilderRef bld = LLVMCreateBuilderInContext(LLVMGetModuleContext(module));
    for (LLVMValueRef fn = LLVMGetFirstFunction(module); fn; fn = LLVMGetNextFunction(fn))
        for (LLVMBasicBlockRef bb = LLVMGetFirstBasicBlock(fn); bb; bb = LLVMGetNextBasicBlock(bb)) {
            LLVMValueRef next;
            for (LLVMValueRef inst = LLVMGetFirstInstruction(bb); inst; inst = next) {
                next = LLVMGetNextInstruction(inst);
                compute_addresses_at_run_time(bld, inst);
                if (!LLVMIsACallInst(inst) || LLVMGetTypeKind(LLVMTypeOf(inst)) != LLVMIntegerTypeKind)
                    continue;  // vectors are refused as such later
                LLVMValueRef callee = LLVMGetCalledValue(inst);
                std::string name = LLVMIsAFunction(callee) ? value_name(callee) : "";
                auto is = [&](const char *p) { return name.compare(0, strlen(p), p) == 0; };
                LLVMPositionBuilderBefore(bld, inst);
                LLVMSetCurrentDebugLocation2(bld, LLVMInstructionGetDebugLoc(inst));
                LLVMValueRef r = nullptr;
                if (is("llvm.fshl.") || is("llvm.fshr."))
                    r = build_funnel_shift(bld, inst, is("llvm.fshl."));
                else if (is("llvm.uadd.sat.") || is("llvm.usub.sat.") || is("llvm.sadd.sat.") ||
                         is("llvm.ssub.sat."))
                    r = build_saturating(bld, inst, name[5] == 's', name[6] == 's');
                if (!r)
                    continue;
                LLVMReplaceAllUsesWith(inst, r);
                LLVMInstructionEraseFromParent(inst);
            }
        }
    LLVMDisposeBuilder(bld);
}

bool generate_program(LLVMModuleRef module, Program &prog, bool line_info)
{
    widen_odd_integers(module);
    lower_to_plain_ops(module);
    Mod = module;
    TD = LLVMGetModuleDataLayout(module);
    Prog = &prog;
    LineInfo = line_info;
    Failed = false;
    ByvalKind = LLVMGetEnumAttributeKindForName("byval", 5);
    UsedNames.insert("__zcc_t");
    UsedNames.insert("__zcc_ret");
    UsedNames.insert("__zcc_heap");
    DataObj t, r;
    t.sym = "__zcc_t";
    t.bytes.assign(2, 0);
    t.zero = true;
    t.align = 2;
    r.sym = "__zcc_ret";
    r.bytes.assign(8, 0);
    r.zero = true;
    r.align = 2;
    prog.data.push_back(t);
    prog.data.push_back(r);

    LLVMValueRef main_fn = LLVMGetNamedFunction(module, "main");
    if (!main_fn || LLVMIsDeclaration(main_fn)) {
        fprintf(stderr, "zcc: error: undefined reference to 'main'\n");
        return false;
    }
    gen_startup(main_fn);
    while (!Work.empty() && !Failed) {
        LLVMValueRef g = Work.front();
        Work.pop_front();
        if (LLVMIsAFunction(g)) {
            if (!LLVMIsDeclaration(g)) {
                gen_function(g);
                continue;
            }
            int sys = syscall_of(g);
            if (sys >= 0) {
                gen_syscall_stub(g, sys);
                continue;
            }
            CurFn = nullptr;
            CurInst = nullptr;
            if (value_name(g).compare(0, 9, "__atomic_") == 0 || value_name(g).compare(0, 6, "__sync") == 0)
                fail("atomic operations are not supported (" + value_name(g) + ")");
            else
                fail("undefined reference to '" + value_name(g) + "'");
        } else {
            gen_global(g);
        }
    }
    return !Failed;
}
