// zdis: disassembler for zok program files.
//
//     zdis file.zok
//
// Prints zasm source on standard output that reassembles to exactly the bytes
// of the file: header records, Ilib byte, code, data. Code is decoded linearly
// from address 0; bytes that do not form an instruction (undefined opcodes, a
// cut-off last instruction) are written with db. A file that does not have the
// program-file layout at all is written as a .raw file.
#include "tools/isa.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

static Bytes File;
static std::vector<size_t> HeaderAt;  // file offsets of the header records
static size_t CodeAt;                 // file offset of code address 0
static size_t CodeSize;
static std::vector<bool> InsnStart;   // a decoded instruction starts here
static std::vector<bool> Target;      // a jump or call names this code address

static const unsigned char *code() { return File.data() + CodeAt; }

static std::string hex(unsigned v, int digits)
{
    char buf[16];
    snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

static std::string code_label(unsigned addr)
{
    char buf[16];
    snprintf(buf, sizeof buf, "c_%04X", addr);
    return buf;
}

// Splits the file into header records, Ilib byte, code and data. False when
// it has no such layout (too short, or a code size beyond the end).
static bool parse_layout()
{
    size_t at = 0;
    while (at + 3 <= File.size() && memcmp(&File[at], "ZOK", 3) == 0) {
        if (at + 128 > File.size())
            return false;
        HeaderAt.push_back(at);
        at += 128;
    }
    if (at + 3 > File.size())
        return false;
    CodeSize = File[at + 1] | (File[at + 2] << 8);
    CodeAt = at + 3;
    return CodeAt + CodeSize <= File.size();
}

// Length of the instruction at code address pc, or 0 when the bytes there do
// not form one.
static size_t insn_length(size_t pc)
{
    int opcode = code()[pc];
    size_t n;
    if (const ModeOp *m = mode_op_of(opcode))
        n = 1 + mode_operand_bytes(m, opcode & 7);
    else if (const SingleOp *s = single_op_of(opcode))
        n = 1 + single_operand_bytes(s);
    else
        return 0;
    return pc + n <= CodeSize ? n : 0;
}

static unsigned word_at(size_t pc) { return code()[pc] | (code()[pc + 1] << 8); }

// Code address a jump or call at pc goes to, or -1 for other instructions.
static long jump_target(size_t pc)
{
    const SingleOp *s = single_op_of(code()[pc]);
    if (!s)
        return -1;
    if (s->kind == OPND_WORD)
        return word_at(pc + 1);
    if (s->kind == OPND_REL)
        return (long)((pc + 2 + (signed char)code()[pc + 1]) & 0xFFFF);
    return -1;
}

static void find_labels()
{
    InsnStart.assign(CodeSize, false);
    Target.assign(CodeSize, false);
    for (size_t pc = 0; pc < CodeSize;) {
        size_t n = insn_length(pc);
        if (n == 0) {
            pc++;
            continue;
        }
        InsnStart[pc] = true;
        pc += n;
    }
    for (size_t pc = 0; pc < CodeSize; pc++) {
        if (!InsnStart[pc])
            continue;
        long t = jump_target(pc);
        if (t >= 0 && (size_t)t < CodeSize)
            Target[t] = true;
    }
}

// A jump target as a label when an instruction starts there.
static std::string target_text(long t)
{
    if ((size_t)t < CodeSize && InsnStart[t])
        return code_label((unsigned)t);
    return hex((unsigned)t, 4);
}

static std::string mode_operand(int mode, size_t pc, int imm_bytes)
{
    switch (mode) {
    case MODE_IMM:
        return "#" + (imm_bytes == 2 ? hex(word_at(pc + 1), 4) : hex(code()[pc + 1], 2));
    case MODE_DIR: return hex(word_at(pc + 1), 4);
    case MODE_IDX: return "[i]";
    case MODE_IDXO: return "[i+" + std::to_string(code()[pc + 1]) + "]";
    case MODE_STKO: return "[sp+" + std::to_string(code()[pc + 1]) + "]";
    case MODE_POP: return "pop";
    case MODE_PPTR: return "[pop]";
    default: return "[top]";
    }
}

static std::string insn_text(size_t pc)
{
    int opcode = code()[pc];
    if (const ModeOp *m = mode_op_of(opcode))
        return std::string(m->name) + " " + mode_operand(opcode & 7, pc, m->imm_bytes);
    const SingleOp *s = single_op_of(opcode);
    std::string t = s->name;
    switch (s->kind) {
    case OPND_NONE: break;
    case OPND_WORD:
    case OPND_REL: t += " " + target_text(jump_target(pc)); break;
    case OPND_BYTE: t += " " + std::to_string(code()[pc + 1]); break;
    case OPND_SYS: {
        // 92 shares its name with 91, so it is written as a number.
        const char *name = syscall_name(code()[pc + 1]);
        t += " " + (name ? std::string(name) : std::to_string(code()[pc + 1]));
        break;
    }
    }
    return t;
}

static void print_line(const std::string &text, const std::string &comment)
{
    std::string line = "        " + text;
    if (!comment.empty()) {
        if (line.size() < 40)
            line.resize(40, ' ');
        else
            line += ' ';
        line += "; " + comment;
    }
    printf("%s\n", line.c_str());
}

static std::string bytes_comment(const char *prefix, size_t addr, const unsigned char *b, size_t n)
{
    char buf[16];
    snprintf(buf, sizeof buf, "%s%04zX", prefix, addr);
    std::string c = buf;
    if (n > 0)
        c += " ";
    for (size_t i = 0; i < n && i < 8; i++) {
        snprintf(buf, sizeof buf, " %02X", b[i]);
        c += buf;
    }
    if (n > 8)
        c += " ...";
    return c;
}

static bool printable(unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }

static size_t run_of(const unsigned char *b, size_t n, bool (*pred)(unsigned char))
{
    size_t i = 0;
    while (i < n && pred(b[i]))
        i++;
    return i;
}

static bool is_zero(unsigned char c) { return c == 0; }

// db items for n bytes: runs of printable characters as strings, the rest as
// numbers. `used` receives how many bytes the items cover (at most `limit`
// items' worth of bytes, stopping before a long run of zeros).
static std::string byte_items(const unsigned char *b, size_t n, size_t limit, size_t &used)
{
    std::string items;
    size_t i = 0, count = 0;
    while (i < n && count < limit) {
        if (i > 0 && run_of(b + i, n - i, is_zero) >= 8)
            break;
        if (!items.empty())
            items += ", ";
        size_t s = run_of(b + i, n - i, printable);
        if (s >= 4) {
            if (s > 48)
                s = 48;
            items += "\"" + std::string((const char *)b + i, s) + "\"";
            i += s;
        } else {
            items += hex(b[i], 2);
            i++;
        }
        count++;
    }
    used = i;
    return items;
}

// Bytes as db lines, long runs of zeros as ds; addresses in the comments.
static void print_bytes(const unsigned char *b, size_t n, const char *prefix, size_t base)
{
    size_t i = 0;
    while (i < n) {
        size_t z = run_of(b + i, n - i, is_zero);
        if (z >= 8) {
            print_line("ds " + std::to_string(z), bytes_comment(prefix, base + i, b + i, 0));
            i += z;
            continue;
        }
        size_t used;
        std::string items = byte_items(b + i, n - i, 12, used);
        print_line("db " + items, bytes_comment(prefix, base + i, b + i, 0));
        i += used;
    }
}

static void print_header(size_t at)
{
    const unsigned char *body = &File[at + 3];
    size_t n = 125;
    while (n > 0 && body[n - 1] == 0)
        n--;
    if (n == 0) {
        printf(".header\n");
        return;
    }
    std::string items;
    for (size_t i = 0; i < n;) {
        size_t used;
        std::string part = byte_items(body + i, n - i, 125, used);
        if (used == 0) {  // a run of zeros inside the record
            part = "0";
            used = 1;
        }
        items += (items.empty() ? "" : ", ") + part;
        i += used;
    }
    printf(".header %s\n", items.c_str());
}

static void print_code()
{
    printf(".code\n");
    for (size_t pc = 0; pc < CodeSize;) {
        size_t n = insn_length(pc);
        if (n == 0) {
            // An undefined opcode is one byte; a cut-off instruction is the rest.
            size_t len = mode_op_of(code()[pc]) || single_op_of(code()[pc]) ? CodeSize - pc : 1;
            std::string items;
            for (size_t i = 0; i < len; i++)
                items += (i ? ", " : "") + hex(code()[pc + i], 2);
            print_line("db " + items, bytes_comment("", pc, code() + pc, len));
            pc += len;
            continue;
        }
        if (Target[pc])
            printf("%s:\n", code_label((unsigned)pc).c_str());
        print_line(insn_text(pc), bytes_comment("", pc, code() + pc, n));
        pc += n;
    }
}

static bool read_file(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return false;
    int c;
    while ((c = getc(f)) != EOF)
        File.push_back((unsigned char)c);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

int main(int argc, char **argv)
{
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        printf("usage: zdis file.zok\n"
               "Writes the program file as zasm source on standard output; the source\n"
               "assembles back to the same bytes.\n"
               "\n"
               "  --help      show this text and exit\n"
               "  --version   show the version and exit\n"
               "\n"
               "See zdis(1).\n");
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("zdis (zok) %s\n", ZOK_VERSION);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        fprintf(stderr, "usage: zdis file.zok\n");
        return 1;
    }
    if (!read_file(argv[1])) {
        fprintf(stderr, "zdis: cannot read %s: %s\n", argv[1], strerror(errno));
        return 1;
    }
    printf("; zdis %s\n", argv[1]);
    if (!parse_layout()) {
        printf("; not laid out as a program file: the bytes as they are\n.raw\n");
        print_bytes(File.data(), File.size(), "", 0);
        return 0;
    }
    for (size_t at : HeaderAt)
        print_header(at);
    int ilib = File[CodeAt - 3];
    if (ilib != 0)
        printf(".ilib %d\n", ilib);
    find_labels();
    print_code();
    printf(".data\n");
    print_bytes(code() + CodeSize, File.size() - CodeAt - CodeSize, "d:", 0);
    return 0;
}
