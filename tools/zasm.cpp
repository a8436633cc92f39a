// zasm: assembler for zok program files.
//
//     zasm [-o out.zok] [-m out.map] source.s
//
// Two passes over the source: pass 1 fixes the size of every statement and the
// address of every label (sizes depend on the syntax alone, never on values),
// pass 2 evaluates the operands and produces the bytes. Both run over the source
// with its `include` lines already replaced by the files they name. The syntax
// is described in docs/assembler.md.
#include "tools/isa.h"

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

typedef long long Num;
typedef std::vector<unsigned char> Bytes;

enum SymKind { SYM_LABEL, SYM_CONST };

struct Symbol {
    SymKind kind;
    Num value;         // a label's address, a resolved constant's value
    std::string expr;  // a constant's expression, evaluated when first needed
    int at;            // where it was defined: an index in Lines
    bool resolved;     // constant: value is final
    bool busy;         // constant: being evaluated (catches self-reference)
};

static const Num OutputLimit = 16 << 20;  // guards against runaway `ds`

// The source with its includes expanded: each line remembers the file and
// the line it came from, so that errors name the included file.
struct SourceLine {
    int file;  // index in FileNames
    int line;  // 1-based, in that file
    std::string text;
};

static std::string SrcName;
static std::vector<std::string> FileNames;  // [0] is SrcName
static std::vector<SourceLine> Lines;
static int At;              // index in Lines of the line being assembled
static int Pass;            // 1: sizes and labels, 2: values and bytes
static int ErrorCount;
static bool LineFailed;     // this line has reported an error: keep quiet
static bool ExprUndef;      // pass 1: the expression used a symbol not yet known
static std::map<std::string, Symbol> Symbols;
static std::vector<std::string> ConstOrder;  // constants in definition order
static Bytes Code, Data;
static bool InData;         // statements go to the data section
static Num Here;            // address of the statement being assembled
static Num DataSize = -1;   // __end, known after pass 1
static std::vector<Bytes> Headers;
static int Ilib;
static bool IlibSet, Raw, SizeReported;
static int ConstDepth;      // > 0 while a constant's expression is evaluated

// The map file (-m): the labels with their section, and the source line of
// each code address where a statement put bytes, with the file it came from
// (the file name is kept per line, as sources may include others).
struct MapLine {
    Num address;
    int file;  // index in FileNames
    int line;
};
static std::map<std::string, bool> LabelInData;
static std::vector<MapLine> MapLines;

static void error(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Errors wait here, one per line and keyed by the line's index in Lines, until
// both passes are done: then every error is reported at once, in source order.
static std::map<int, std::string> Errors;
enum { MAX_ERRORS = 50 };

// Records an error at the current line; only the first one of a line, because
// later ones (in this pass or the next) are usually consequences of it.
static void error(const char *fmt, ...)
{
    if (LineFailed)
        return;
    LineFailed = true;
    ErrorCount++;
    char text[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    Errors.emplace(At, text);
}

static const SourceLine &line_at(int at) { return Lines[(size_t)at]; }

static void report_errors()
{
    int shown = 0;
    for (const auto &e : Errors) {
        if (shown++ == MAX_ERRORS) {
            fprintf(stderr, "%s: more than %d errors; the rest are not shown\n", SrcName.c_str(),
                    MAX_ERRORS);
            break;
        }
        const SourceLine &l = line_at(e.first);
        fprintf(stderr, "%s:%d: %s\n", FileNames[(size_t)l.file].c_str(), l.line,
                e.second.c_str());
    }
}

// ---- Lexical helpers ----

static void skip_ws(const char *&p)
{
    while (*p == ' ' || *p == '\t' || *p == '\r')
        p++;
}

static bool at_end(const char *p)
{
    skip_ws(p);
    return *p == 0;
}

static bool ident_start(char c) { return std::isalpha((unsigned char)c) || c == '_'; }
static bool ident_char(char c) { return std::isalnum((unsigned char)c) || c == '_'; }

static std::string read_ident(const char *&p)
{
    const char *s = p;
    if (ident_start(*p))
        while (ident_char(*p))
            p++;
    return std::string(s, p);
}

static std::string trim(const char *p)
{
    skip_ws(p);
    std::string s = p;
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.pop_back();
    return s;
}

static int hex_value(char c)
{
    if (std::isdigit((unsigned char)c))
        return c - '0';
    return std::tolower((unsigned char)c) - 'a' + 10;
}

// One character of a string or character literal, escapes included.
static int read_char(const char *&p)
{
    if (*p != '\\')
        return (unsigned char)*p++;
    p++;
    char c = *p;
    if (c == 0) {
        error("escape at end of line");
        return 0;
    }
    p++;
    switch (c) {
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'a': return 7;
    case 'b': return 8;
    case 'e': return 27;
    case '0': return 0;
    case '\\':
    case '"':
    case '\'': return c;
    case 'x': {
        int v = 0, n = 0;
        while (n < 2 && std::isxdigit((unsigned char)*p)) {
            v = v * 16 + hex_value(*p++);
            n++;
        }
        if (n == 0)
            error("\\x needs hexadecimal digits");
        return v;
    }
    default:
        error("unknown escape '\\%c'", c);
        return c;
    }
}

// The line without its comment: ';' starts one unless it is inside a string
// or a character literal.
static std::string strip_comment(const std::string &line)
{
    char quote = 0;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (quote) {
            if (c == '\\' && i + 1 < line.size())
                i++;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            return line.substr(0, i);
        }
    }
    return line;
}

// ---- Expressions ----
// Values are kept within +-2^32 so that no operation can overflow; fields check
// their own, narrower range when the bytes are produced.

static Num expr(const char *&p);

static Num symbol_value(const std::string &name)
{
    if (name == "__end") {
        if (Pass == 2)
            return DataSize;
        ExprUndef = true;
        return 0;
    }
    auto it = Symbols.find(name);
    if (it == Symbols.end()) {
        if (Pass == 2)
            error("undefined symbol '%s'", name.c_str());
        ExprUndef = true;
        return 0;
    }
    Symbol &s = it->second;
    if (s.kind == SYM_LABEL || s.resolved)
        return s.value;
    if (s.busy) {
        error("constant '%s' is defined in terms of itself", name.c_str());
        return 0;
    }
    s.busy = true;
    bool outer = ExprUndef;
    ExprUndef = false;
    const char *q = s.expr.c_str();
    ConstDepth++;
    Num v = expr(q);
    ConstDepth--;
    s.busy = false;
    if (Pass == 2 && !LineFailed) {
        s.resolved = true;
        s.value = v;
    }
    ExprUndef = ExprUndef || outer;
    return v;
}

static Num number(const char *&p)
{
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
        if (!std::isxdigit((unsigned char)*p)) {
            error("0x needs hexadecimal digits");
            return 0;
        }
    }
    Num v = 0;
    while (base == 16 ? std::isxdigit((unsigned char)*p) : std::isdigit((unsigned char)*p)) {
        v = v * base + hex_value(*p++);
        if (v > 0xFFFFFFFFLL) {
            error("number too large");
            while (std::isalnum((unsigned char)*p))
                p++;
            return 0;
        }
    }
    if (ident_char(*p))
        error("bad number");
    return v;
}

static Num primary(const char *&p)
{
    skip_ws(p);
    char c = *p;
    if (c == '(') {
        p++;
        Num v = expr(p);
        skip_ws(p);
        if (*p != ')')
            error("missing ')'");
        else
            p++;
        return v;
    }
    if (c == '-') {
        p++;
        return -primary(p);
    }
    if (c == '+') {
        p++;
        return primary(p);
    }
    if (c == '~') {
        p++;
        return ~primary(p);
    }
    if (c == '$') {
        p++;
        // A constant has no address of its own.
        if (ConstDepth > 0)
            error("'$' cannot be used in a constant");
        return Here;
    }
    if (c == '\'') {
        p++;
        if (*p == 0 || *p == '\'') {
            error("empty character literal");
            return 0;
        }
        Num v = read_char(p);
        if (*p != '\'')
            error("unterminated character literal");
        else
            p++;
        return v;
    }
    if (std::isdigit((unsigned char)c))
        return number(p);
    if (ident_start(c))
        return symbol_value(read_ident(p));
    if (c == 0)
        error("missing value");
    else
        error("unexpected '%c' in expression", c);
    return 0;
}

// Binary operators, loosest first, as in C.
static int operator_level(const char *p, int &len)
{
    len = 1;
    switch (p[0]) {
    case '|': return 1;
    case '^': return 2;
    case '&': return 3;
    case '<':
    case '>':
        if (p[1] != p[0])
            return 0;
        len = 2;
        return 4;
    case '+':
    case '-': return 5;
    case '*':
    case '/':
    case '%': return 6;
    default: return 0;
    }
}

static Num apply(const char *op, Num a, Num b)
{
    switch (op[0]) {
    case '|': return a | b;
    case '^': return a ^ b;
    case '&': return a & b;
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    case '/':
    case '%':
        if (b == 0) {
            error("division by zero");
            return 0;
        }
        return op[0] == '/' ? a / b : a % b;
    default:  // shifts
        if (b < 0 || b > 32) {
            error("shift count %lld out of range 0..32", b);
            return 0;
        }
        return op[0] == '<' ? (Num)((unsigned long long)a << b) : a >> b;
    }
}

static Num binary(const char *&p, int min_level)
{
    Num lhs = primary(p);
    for (;;) {
        skip_ws(p);
        int len;
        int level = operator_level(p, len);
        if (level == 0 || level < min_level)
            return lhs;
        const char *op = p;
        p += len;
        Num rhs = binary(p, level + 1);
        lhs = apply(op, lhs, rhs);
        if (lhs > 0xFFFFFFFFLL || lhs < -0xFFFFFFFFLL) {
            error("value out of range");
            lhs = 0;
        }
    }
}

static Num expr(const char *&p)
{
    return binary(p, 1);
}

// ---- Output ----

static Bytes &section() { return InData ? Data : Code; }

static void emit(Num v) { section().push_back((unsigned char)(v & 0xFF)); }

// Values are checked in pass 2 only: in pass 1 they may still be unknown.
static void emit_byte(Num v, Num lo, const char *what)
{
    if (Pass == 2 && (v < lo || v > 255))
        error("%s %lld out of range %lld..255", what, v, lo);
    emit(v);
}

static void emit_word(Num v)
{
    if (Pass == 2 && (v < -32768 || v > 65535))
        error("value %lld does not fit in a word", v);
    emit(v);
    emit(v >> 8);
}

// ---- Statements ----

static bool reserved(const std::string &name)
{
    return name == "__end" || lower(name) == "pop";
}

// Both kinds of definition are made in pass 1, under the same rules: a name
// that is reserved or already defined is refused with an error.
static bool may_define(const std::string &name, SymKind kind)
{
    static const char *const noun[] = {"label", "constant"};
    static const char *const duplicate[] = {"label", "symbol"};  // a constant may meet a label
    if (Pass == 2)
        return false;
    if (reserved(name)) {
        error("'%s' is reserved and cannot be a %s", name.c_str(), noun[kind]);
        return false;
    }
    auto it = Symbols.find(name);
    if (it == Symbols.end())
        return true;
    const SourceLine &first = line_at(it->second.at);
    if (first.file == line_at(At).file)
        error("duplicate %s '%s' (first defined on line %d)", duplicate[kind], name.c_str(),
              first.line);
    else
        error("duplicate %s '%s' (first defined at %s:%d)", duplicate[kind], name.c_str(),
              FileNames[(size_t)first.file].c_str(), first.line);
    return false;
}

static void define_label(const std::string &name)
{
    if (!may_define(name, SYM_LABEL))
        return;
    Symbols[name] = Symbol{SYM_LABEL, Here, "", At, true, false};
    LabelInData[name] = InData;
}

// name = expr: the expression is kept as text and evaluated when first needed,
// so it may refer to labels further on.
static void define_constant(const std::string &name, const char *p)
{
    if (!may_define(name, SYM_CONST))
        return;
    const char *q = p;
    skip_ws(q);
    if (!*q) {
        error("missing value for '%s'", name.c_str());
        return;
    }
    ConstDepth++;
    expr(q);  // syntax check; unknown symbols are fine here
    ConstDepth--;
    if (!at_end(q)) {
        error("unexpected '%s' after the value of '%s'", trim(q).c_str(), name.c_str());
        return;
    }
    if (LineFailed)
        return;
    Symbols[name] = Symbol{SYM_CONST, 0, trim(p), At, false, false};
    ConstOrder.push_back(name);
}

static void expect_end(const char *p, const std::string &word)
{
    if (!at_end(p))
        error("unexpected '%s' after %s", trim(p).c_str(), word.c_str());
}

// Operand of the moded operations: #expr, expr, [i], [i+n], [sp+n], pop,
// [pop], [top]. False when the text has none of these forms.
static bool parse_mode_operand(const char *p, int &mode, Num &v)
{
    skip_ws(p);
    v = 0;
    if (*p == '#') {
        p++;
        mode = MODE_IMM;
        v = expr(p);
        return at_end(p);
    }
    if (*p == '[') {
        p++;
        skip_ws(p);
        std::string reg = lower(read_ident(p));
        skip_ws(p);
        if (reg == "pop" || reg == "top") {
            mode = reg == "pop" ? MODE_PPTR : MODE_TPTR;
        } else if (reg == "i" || reg == "sp") {
            mode = reg == "i" ? MODE_IDX : MODE_STKO;  // [sp] is [sp+0]
            if (*p == '+') {
                p++;
                mode = reg == "i" ? MODE_IDXO : MODE_STKO;
                v = expr(p);
                skip_ws(p);
            }
        } else {
            return false;
        }
        if (*p != ']')
            return false;
        return at_end(p + 1);
    }
    const char *q = p;
    if (lower(read_ident(q)) == "pop" && at_end(q)) {
        mode = MODE_POP;
        return true;
    }
    if (!*p)
        return false;
    mode = MODE_DIR;
    v = expr(p);
    return at_end(p);
}

static void mode_instruction(const ModeOp *op, const char *p, const std::string &word)
{
    int mode;
    Num v;
    if (at_end(p)) {
        error("missing operand for %s", word.c_str());
        return;
    }
    if (!parse_mode_operand(p, mode, v)) {
        error("bad operand '%s' for %s", trim(p).c_str(), word.c_str());
        return;
    }
    emit(op->base + mode);
    int n = mode_operand_bytes(op, mode);
    if (mode == MODE_IMM || mode == MODE_DIR) {
        if (n == 2)
            emit_word(v);
        else
            emit_byte(v, -128, "immediate byte");
    } else if (n == 1) {
        emit_byte(v, 0, "offset");
    }
}

// A plain expression operand (jump targets, byte counts, port numbers).
static Num plain_operand(const char *p, const std::string &word)
{
    skip_ws(p);
    if (!*p) {
        error("missing operand for %s", word.c_str());
        return 0;
    }
    const char *start = p;
    if (*p != '#' && *p != '[') {
        Num v = expr(p);
        if (at_end(p))
            return v;
    }
    error("bad operand '%s' for %s", trim(start).c_str(), word.c_str());
    return 0;
}

static void single_instruction(const SingleOp *op, const char *p, const std::string &word)
{
    emit(op->opcode);
    switch (op->kind) {
    case OPND_NONE:
        expect_end(p, word);
        break;
    case OPND_WORD:
        emit_word(plain_operand(p, word));
        break;
    case OPND_BYTE:
        emit_byte(plain_operand(p, word), 0, "operand");
        break;
    case OPND_REL: {
        Num target = plain_operand(p, word);
        // The displacement counts from the byte after the instruction, and
        // addresses wrap at 64 KiB like the machine's PC.
        Num d = (target - (Here + 2)) & 0xFFFF;
        if (d >= 0x8000)
            d -= 0x10000;
        if (Pass == 2 && !LineFailed && (target < -32768 || target > 65535))
            error("jump target %lld is not an address", target);
        if (Pass == 2 && (d < -128 || d > 127))
            error("short jump target is %lld bytes away (range -128..127)", d);
        emit(d);
        break;
    }
    case OPND_SYS: {
        const char *q = p;
        skip_ws(q);
        std::string name = read_ident(q);
        int n = name.empty() ? -1 : syscall_number(name);
        if (n >= 0 && at_end(q))
            emit(n);
        else if (!name.empty() && at_end(q) && Symbols.find(name) == Symbols.end())
            error("unknown system call '%s'", name.c_str());
        else
            emit_byte(plain_operand(p, word), 0, "system-call number");
        break;
    }
    }
}

// A list of items separated by commas up to the end of the line; item reads
// one at p and returns false after an error that ends the line.
template <typename Item>
static void comma_items(const char *p, const std::string &word, Item item)
{
    if (at_end(p)) {
        error("missing operand for %s", word.c_str());
        return;
    }
    for (;;) {
        if (!item(p))
            return;
        skip_ws(p);
        if (*p != ',') {
            expect_end(p, word);
            return;
        }
        p++;
    }
}

// Items of db, dz and .header: strings and byte expressions.
static void byte_items(const char *p, Bytes &out, const std::string &word)
{
    comma_items(p, word, [&out](const char *&q) {
        skip_ws(q);
        if (*q == '"') {
            q++;
            while (*q && *q != '"')
                out.push_back((unsigned char)read_char(q));
            if (*q != '"') {
                error("unterminated string");
                return false;
            }
            q++;
        } else {
            Num v = expr(q);
            if (Pass == 2 && (v < -128 || v > 255))
                error("byte value %lld out of range -128..255", v);
            out.push_back((unsigned char)(v & 0xFF));
        }
        return true;
    });
}

// Items of dw: word expressions.
static void word_items(const char *p, const std::string &word)
{
    comma_items(p, word, [](const char *&q) {
        emit_word(expr(q));
        return true;
    });
}

// ds n: n zero bytes. n must be known in pass 1, since it fixes addresses.
static void space(const char *p, const std::string &word)
{
    ExprUndef = false;
    Num n = plain_operand(p, word);
    if (LineFailed)
        return;
    if (ExprUndef) {
        error("the size of ds must be known where it is used");
        return;
    }
    if (n < 0 || n + (Num)Code.size() + (Num)Data.size() > OutputLimit) {
        error("ds size %lld out of range", n);
        return;
    }
    section().insert(section().end(), (size_t)n, 0);
}

static void header(const char *p)
{
    if (Raw) {
        error(".header cannot be used in a .raw file");
        return;
    }
    Bytes rec = {'Z', 'O', 'K'};
    if (!at_end(p))
        byte_items(p, rec, ".header");
    if (rec.size() > 128)
        error("a header record holds at most 125 bytes after ZOK");
    rec.resize(128, 0);
    Headers.push_back(rec);
}

static void directive(const std::string &word, const char *p)
{
    if (word == ".code" || word == ".data") {
        InData = word == ".data";
        expect_end(p, word);
    } else if (word == ".header") {
        header(p);
    } else if (word == ".ilib") {
        if (Raw)
            error(".ilib cannot be used in a .raw file");
        IlibSet = true;
        Num v = plain_operand(p, word);
        if (Pass == 2 && (v < 0 || v > 255))
            error("Ilib byte %lld out of range 0..255", v);
        Ilib = (int)(v & 0xFF);
    } else if (word == ".raw") {
        if (IlibSet || !Headers.empty())
            error(".raw cannot be combined with .header or .ilib");
        Raw = true;
        expect_end(p, word);
    } else {
        error("unknown directive '%s'", word.c_str());
    }
}

static void statement(const std::string &word, const char *p)
{
    if (word[0] == '.') {
        directive(word, p);
    } else if (word == "db" || word == "dz") {
        byte_items(p, section(), word);
        if (word == "dz")
            emit(0);
    } else if (word == "dw") {
        word_items(p, word);
    } else if (word == "ds") {
        space(p, word);
    } else if (word == "init") {
        // Open the library with the heap starting at the end of the data.
        expect_end(p, word);
        emit(0x90);
        emit_word(Pass == 2 ? DataSize : 0);
        emit(0xFF);
        emit(0);
    } else if (word == "include") {
        error("include must stand on a line of its own");
    } else if (word == "push") {
        mode_instruction(find_mode_op("ld"), p, word);
        emit(find_single_op("pusha")->opcode);
    } else if (const ModeOp *mop = find_mode_op(word)) {
        mode_instruction(mop, p, word);
    } else if (const SingleOp *sop = find_single_op(word)) {
        single_instruction(sop, p, word);
    } else {
        error("unknown mnemonic '%s'", word.c_str());
    }
}

static void assemble_line(const std::string &text)
{
    LineFailed = false;
    std::string line = strip_comment(text);
    const char *p = line.c_str();
    skip_ws(p);
    Here = (Num)section().size();
    if (ident_start(*p)) {
        const char *q = p;
        std::string name = read_ident(q);
        skip_ws(q);
        if (*q == ':') {
            define_label(name);
            p = q + 1;
            skip_ws(p);
        } else if (*q == '=') {
            define_constant(name, q + 1);
            return;
        }
    }
    if (!*p)
        return;
    std::string word;
    if (*p == '.') {
        p++;
        word = "." + read_ident(p);
    } else if (ident_start(*p)) {
        word = read_ident(p);
    } else {
        error("unexpected '%s'", trim(p).c_str());
        return;
    }
    bool was_code = !InData;
    statement(lower(word), p);
    if (Pass == 2 && was_code && !InData && (Num)Code.size() > Here)
        MapLines.push_back(MapLine{Here, line_at(At).file, line_at(At).line});
    if (Pass == 1 && !Raw && Code.size() > 65535 && !SizeReported) {
        SizeReported = true;
        error("code section exceeds 65535 bytes");
    }
}

static void run_pass(int pass)
{
    Pass = pass;
    Code.clear();
    Data.clear();
    Headers.clear();
    InData = false;
    Ilib = 0;
    IlibSet = Raw = false;
    for (size_t i = 0; i < Lines.size() && (int)Errors.size() <= MAX_ERRORS; i++) {
        At = (int)i;
        assemble_line(Lines[i].text);
    }
}

// Constants get their final values before pass 2, each reported at its own line.
static void resolve_constants()
{
    Pass = 2;
    for (const std::string &name : ConstOrder) {
        At = Symbols[name].at;
        LineFailed = false;
        Here = 0;
        symbol_value(name);
    }
}

// ---- Reading the source and its includes ----

struct FileId {
    dev_t dev;
    ino_t ino;
};

// Reads the lines of a file and tells which file it was. False with errno
// set when it cannot be opened or read (a directory cannot be read), or when
// it holds more than `limit` bytes (EFBIG); a negative limit is no limit.
static bool read_lines(const std::string &path, std::vector<std::string> &lines, FileId &id,
                       long long limit)
{
    FILE *f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    struct stat st;
    if (fstat(fileno(f), &st) != 0) {
        int e = errno;
        fclose(f);
        errno = e;
        return false;
    }
    id = FileId{st.st_dev, st.st_ino};
    std::string cur;
    long long size = 0;
    int c;
    while ((c = getc(f)) != EOF) {
        if (limit >= 0 && ++size > limit) {
            fclose(f);
            errno = EFBIG;
            return false;
        }
        if (c == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += (char)c;
        }
    }
    bool failed = ferror(f) != 0;
    int e = errno;
    fclose(f);
    if (failed) {
        errno = e;
        return false;
    }
    if (!cur.empty())
        lines.push_back(cur);
    return true;
}

// Limits on what includes may add, so that a file included over and over
// through several paths ends in an error instead of exhausting the host.
enum { MAX_INCLUDE_DEPTH = 64, MAX_INCLUDES = 4096 };
static const long long IncludeBytesLimit = 64LL << 20;
static long long IncludeBytesLeft = IncludeBytesLimit;
static int IncludeCount;

// The files being read, outermost first, with their FileNames indexes.
static std::vector<FileId> OpenIds;
static std::vector<int> OpenFiles;

// The file name of an include line, or false when the line is not one (a
// label or a constant named `include` is not). A malformed include line is
// reported and gives true with an empty name.
static bool include_line(const std::string &text, std::string &name)
{
    std::string line = strip_comment(text);
    const char *p = line.c_str();
    skip_ws(p);
    if (lower(read_ident(p)) != "include")
        return false;
    skip_ws(p);
    if (*p == ':' || *p == '=')
        return false;
    name.clear();
    if (*p != '"') {
        error("include needs a file name in double quotes");
        return true;
    }
    p++;
    while (*p && *p != '"')
        name += (char)read_char(p);
    if (*p != '"') {
        error("unterminated string");
    } else {
        expect_end(p + 1, "include");
        if (name.empty() || name.find('\0') != std::string::npos)
            error("include needs a file name");
    }
    if (LineFailed)
        name.clear();
    return true;
}

// An included name counts from the directory of the file that includes it.
static std::string include_path(const std::string &name, int from)
{
    const std::string &base = FileNames[(size_t)from];
    size_t slash = base.find_last_of('/');
    if (name[0] == '/' || slash == std::string::npos)
        return name;
    return base.substr(0, slash + 1) + name;
}

static bool is_open(const FileId &id)
{
    for (const FileId &o : OpenIds)
        if (o.dev == id.dev && o.ino == id.ino)
            return true;
    return false;
}

static std::string include_chain(const std::string &last)
{
    std::string chain;
    for (int f : OpenFiles)
        chain += FileNames[(size_t)f] + " -> ";
    return chain + last;
}

static void expand(int file, const std::vector<std::string> &lines);

// Replaces the include line at At by the lines of the file it names.
static void include_file(const std::string &name, int from)
{
    std::string path = include_path(name, from);
    if ((int)OpenFiles.size() >= MAX_INCLUDE_DEPTH) {
        error("includes nested more than %d deep", MAX_INCLUDE_DEPTH);
        return;
    }
    if (++IncludeCount > MAX_INCLUDES) {
        error("more than %d files included", MAX_INCLUDES);
        return;
    }
    std::vector<std::string> lines;
    FileId id;
    if (!read_lines(path, lines, id, IncludeBytesLeft)) {
        if (errno == EFBIG)
            error("included text exceeds %lld MiB", IncludeBytesLimit >> 20);
        else
            error("cannot include %s: %s", path.c_str(), strerror(errno));
        return;
    }
    if (is_open(id)) {
        error("include cycle: %s", include_chain(path).c_str());
        return;
    }
    for (const std::string &l : lines)
        IncludeBytesLeft -= (long long)l.size() + 1;
    FileNames.push_back(path);
    OpenIds.push_back(id);
    expand((int)FileNames.size() - 1, lines);
    OpenIds.pop_back();
}

// Appends the lines of a file to Lines, each include line replaced by the
// included file's lines; the include line itself stays as an empty line, the
// place its errors are reported at.
static void expand(int file, const std::vector<std::string> &lines)
{
    OpenFiles.push_back(file);
    for (size_t i = 0; i < lines.size(); i++) {
        At = (int)Lines.size();
        LineFailed = false;
        Lines.push_back(SourceLine{file, (int)i + 1, lines[i]});
        std::string name;
        if (!include_line(lines[i], name))
            continue;
        Lines[(size_t)At].text.clear();
        if (!name.empty())
            include_file(name, file);
    }
    OpenFiles.pop_back();
}

static std::string default_output(const std::string &src)
{
    size_t slash = src.find_last_of('/');
    size_t dot = src.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return src.substr(0, dot) + ".zok";
    return src + ".zok";
}

// Removes a stale or partial output, but only a regular file: an output
// named /dev/null, a pipe or a symbolic link stays what it was.
static void remove_output(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        remove(path.c_str());
}

static bool write_output(const std::string &path)
{
    Bytes out;
    if (!Raw) {
        for (const Bytes &h : Headers)
            out.insert(out.end(), h.begin(), h.end());
        out.push_back((unsigned char)Ilib);
        out.push_back((unsigned char)(Code.size() & 0xFF));
        out.push_back((unsigned char)(Code.size() >> 8));
    }
    out.insert(out.end(), Code.begin(), Code.end());
    out.insert(out.end(), Data.begin(), Data.end());
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) {
        fprintf(stderr, "zasm: cannot write %s: %s\n", path.c_str(), strerror(errno));
        return false;
    }
    bool ok = out.empty() || fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = fclose(f) == 0 && ok;
    if (!ok)
        fprintf(stderr, "zasm: cannot write %s: %s\n", path.c_str(), strerror(errno));
    return ok;
}

// One line per entry, fields separated by one space, addresses in 4 hex
// digits (docs/zdb.md):
//     zokmap 1
//     code ADDR NAME | data ADDR NAME | const VALUE NAME
//     line ADDR LINE FILE
static bool write_map(const std::string &path)
{
    FILE *f = fopen(path.c_str(), "w");
    if (!f) {
        fprintf(stderr, "zasm: cannot write %s: %s\n", path.c_str(), strerror(errno));
        return false;
    }
    fprintf(f, "zokmap 1\n");
    for (const auto &entry : Symbols) {
        const Symbol &sym = entry.second;
        const char *kind = sym.kind == SYM_CONST ? "const" : LabelInData[entry.first] ? "data" : "code";
        if (sym.kind == SYM_CONST && !sym.resolved)
            continue;
        fprintf(f, "%s %04X %s\n", kind, (unsigned)(sym.value & 0xFFFF), entry.first.c_str());
    }
    for (const MapLine &m : MapLines)
        fprintf(f, "line %04X %d %s\n", (unsigned)(m.address & 0xFFFF), m.line,
                FileNames[(size_t)m.file].c_str());
    bool ok = fclose(f) == 0;
    if (!ok)
        fprintf(stderr, "zasm: cannot write %s: %s\n", path.c_str(), strerror(errno));
    return ok;
}

static int usage()
{
    fprintf(stderr, "usage: zasm [-o out.zok] [-m out.map] source.s\n");
    return 1;
}

static int help()
{
    printf("usage: zasm [-o out.zok] [-m out.map] source.s\n"
           "Assembles source.s into a program file for zok (default: source.zok).\n"
           "\n"
           "  -o FILE     write the program file to FILE\n"
           "  -m FILE     also write the map file (symbols, source line of each code\n"
           "              address) that zdb reads\n"
           "  --help      show this text and exit\n"
           "  --version   show the version and exit\n"
           "\n"
           "Every error of the file is reported on standard error as FILE:LINE: message,\n"
           "in line order; then the status is 1 and no program file is left.\n"
           "See zasm(1) for the source syntax.\n");
    return 0;
}

static int version()
{
    printf("zasm (zok) %s\n", ZOK_VERSION);
    return 0;
}

int main(int argc, char **argv)
{
    std::string out, map;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help")
            return help();
        if (a == "--version")
            return version();
        if (a == "-o" && i + 1 < argc)
            out = argv[++i];
        else if (a == "-m" && i + 1 < argc)
            map = argv[++i];
        else if (a.size() > 1 && a[0] == '-')
            return usage();
        else if (SrcName.empty())
            SrcName = a;
        else
            return usage();
    }
    if (SrcName.empty())
        return usage();
    if (out.empty())
        out = default_output(SrcName);
    if (out == SrcName || map == SrcName) {
        fprintf(stderr, "zasm: the output %s would overwrite the source\n",
                (out == SrcName ? out : map).c_str());
        return 1;
    }
    std::vector<std::string> lines;
    FileId id;
    if (!read_lines(SrcName, lines, id, -1)) {
        fprintf(stderr, "zasm: cannot read %s: %s\n", SrcName.c_str(), strerror(errno));
        return 1;
    }
    FileNames.push_back(SrcName);
    OpenIds.push_back(id);
    expand(0, lines);
    // Both passes run even after errors, so that the errors only the second
    // pass can see (undefined symbols, ranges) are reported with the others.
    run_pass(1);
    DataSize = (Num)Data.size();
    resolve_constants();
    run_pass(2);
    report_errors();
    if (ErrorCount == 0 && write_output(out) && (map.empty() || write_map(map)))
        return 0;
    remove_output(out);  // never leave a stale or partial program behind
    if (!map.empty())
        remove_output(map);
    return 1;
}
