// Layout and output of the instruction list (see emit.h).
#include "zcc/emit.h"

#include "tools/isa.h"

#include <cstdio>
#include <map>

// Turns a Program's item list into the program file and, on request, assembler text and a map.
// write_program drives it: layout_code and layout_data give symbols their addresses in CodeSyms
// and DataSyms, then resolve looks them up while code and data bytes are made. Both tables are
// file-wide and rebuilt by each layout. Layout also sets is_short on jumps in the caller's
// Program, so encode and the text and map writers must run after it to agree on sizes and
// addresses.
static std::map<std::string, long> CodeSyms, DataSyms;

// A missing name means the code generator asked for an operation the instruction table lacks, not
// a mistake in the user's program, so this aborts and callers need no null check.
static const ModeOp *mode_op(const std::string &mnem)
{
    const ModeOp *op = find_mode_op(mnem);
    if (!op) {
        fprintf(stderr, "zcc: internal error: no operation %s\n", mnem.c_str());
        abort();
    }
    return op;
}

static const SingleOp *single_op(const Item &it)
{
    // A short jump has its own table entry: jmp with is_short set is looked up as sjmp. Size,
    // opcode and text all change together once layout sets the flag.
    std::string name = it.is_short ? "s" + it.mnem : it.mnem;
    const SingleOp *op = find_single_op(name);
    if (!op) {
        fprintf(stderr, "zcc: internal error: no instruction %s\n", name.c_str());
        abort();
    }
    return op;
}

static bool is_jump(const Item &it)
{
    return it.kind == IT_SINGLE && (it.mnem == "jmp" || it.mnem == "jz" || it.mnem == "jnz");
}

// Labels and source positions take no space, so they share the address of the next item. The sizes
// must equal what encode emits, or every later address would be off.
static int item_size(const Item &it)
{
    switch (it.kind) {
    case IT_MODED: return 1 + mode_operand_bytes(mode_op(it.mnem), it.mode);
    case IT_SINGLE: return 1 + single_operand_bytes(single_op(it));
    case IT_WORD: return 2;
    default: return 0;
    }
}

// Code symbols are searched first and win over a data symbol of the same name. Without a symbol
// the value is the plain offset.
static bool resolve(const Ref &r, long &value, std::string &err)
{
    value = r.off;
    if (r.sym.empty())
        return true;
    auto c = CodeSyms.find(r.sym);
    if (c != CodeSyms.end()) {
        value += c->second;
        return true;
    }
    auto d = DataSyms.find(r.sym);
    if (d != DataSyms.end()) {
        value += d->second;
        return true;
    }
    err = "undefined symbol " + r.sym;
    return false;
}

// Code addresses, shortening jumps whose target lies within a signed byte.
// Shortening only brings code closer together, so jumps made short stay
// within reach and the loop ends.
static long layout_code(Program &prog)
{
    std::vector<long> addr(prog.code.size());
    for (;;) {
        long pc = 0;
        CodeSyms.clear();
        for (size_t i = 0; i < prog.code.size(); i++) {
            addr[i] = pc;
            if (prog.code[i].kind == IT_LABEL)
                CodeSyms[prog.code[i].ref.sym] = pc;
            pc += item_size(prog.code[i]);
        }
        bool changed = false;
        for (size_t i = 0; i < prog.code.size(); i++) {
            Item &it = prog.code[i];
            if (!is_jump(it) || it.is_short)
                continue;
            auto t = CodeSyms.find(it.ref.sym);
            // An undefined target stays long here; encode reports it through resolve.
            if (t == CodeSyms.end())
                continue;
            // The displacement counts from the end of the two-byte short jump. For a jump at 100,
            // a target at 229 gives 127 and fits, while 230 gives 128 and stays long.
            long disp = t->second + it.ref.off - (addr[i] + 2);
            if (disp >= -128 && disp <= 127) {
                it.is_short = true;
                changed = true;
            }
        }
        // Only a pass that shortened nothing leaves label addresses that match the final sizes.
        if (!changed)
            return pc;
    }
}

static long layout_data(Program &prog)
{
    DataSyms.clear();
    long at = 2;  // data address 0 stays unused: no object may look like NULL
    // Objects with contents come first and all-zero ones second, so the image can stop after the
    // last initialised object.
    for (int pass = 0; pass < 2; pass++)
        for (DataObj &d : prog.data) {
            if (d.zero != (pass == 1))
                continue;
            // Rounds up to a multiple of align, which must not be 0: 5 with align 4 gives (5 + 3)
            // / 4 * 4 = 8.
            at = (at + d.align - 1) / d.align * d.align;
            DataSyms[d.sym] = at;
            at += (long)d.bytes.size();
        }
    at = (at + 1) & ~1L;
    DataSyms["__zcc_heap"] = at;
    return at;
}

// Low byte first: 0x1234 goes out as 0x34, 0x12. Negative values wrap, so -1 becomes 0xFF, 0xFF.
static void put_word(std::vector<uint8_t> &out, long v)
{
    out.push_back((uint8_t)(v & 0xFF));
    out.push_back((uint8_t)((v >> 8) & 0xFF));
}

static bool encode(Program &prog, std::vector<uint8_t> &code, std::string &err)
{
    for (const Item &it : prog.code) {
        long v = 0;
        if (it.kind == IT_MODED) {
            const ModeOp *op = mode_op(it.mnem);
            // The addressing mode is added to the operation's base, so its modes sit at fixed
            // distances from one opcode.
            code.push_back((uint8_t)(op->base + it.mode));
            int n = mode_operand_bytes(op, it.mode);
            if (n && !resolve(it.ref, v, err))
                return false;
            if (n == 1)
                code.push_back((uint8_t)(v & 0xFF));
            else if (n == 2)
                put_word(code, v);
        } else if (it.kind == IT_SINGLE) {
            const SingleOp *op = single_op(it);
            code.push_back((uint8_t)op->opcode);
            int n = single_operand_bytes(op);
            if (n && !resolve(it.ref, v, err))
                return false;
            // The opcode is already in the buffer, so size + 1 is the address after the operand
            // byte. A short jump at 10 to 20 stores 20 - (11 + 1) = 8, the displacement
            // layout_code tested.
            if (op->kind == OPND_REL)
                v = v - ((long)code.size() + 1);
            if (n == 1)
                code.push_back((uint8_t)(v & 0xFF));
            else if (n == 2)
                put_word(code, v);
        } else if (it.kind == IT_WORD) {
            if (!resolve(it.ref, v, err))
                return false;
            put_word(code, v);
        }
    }
    return true;
}

// ---- Assembler text ----

static std::string ref_text(const Ref &r)
{
    // Wraps to 16 bits as put_word does, so -1 prints as 65535.
    if (r.sym.empty())
        return std::to_string(r.off & 0xFFFF);
    if (r.off == 0)
        return r.sym;
    if (r.off > 0)
        return "(" + r.sym + "+" + std::to_string(r.off) + ")&0xFFFF";
    return "(" + r.sym + "-" + std::to_string(-r.off) + ")&0xFFFF";
}

static std::string operand_text(const Item &it)
{
    switch (it.mode) {
    case MODE_IMM: return "#" + ref_text(it.ref);
    case MODE_DIR: return ref_text(it.ref);
    case MODE_IDX: return "[i]";
    case MODE_IDXO: return "[i+" + std::to_string(it.ref.off & 0xFF) + "]";
    case MODE_STKO: return "[sp+" + std::to_string(it.ref.off & 0xFF) + "]";
    case MODE_POP: return "pop";
    case MODE_PPTR: return "[pop]";
    default: return "[top]";
    }
}

static void write_text(Program &prog, FILE *f)
{
    fprintf(f, "; made by zcc\n.code\n");
    for (const Item &it : prog.code) {
        switch (it.kind) {
        case IT_LABEL: fprintf(f, "%s:\n", it.ref.sym.c_str()); break;
        case IT_LINE: fprintf(f, "; %s\n", it.ref.sym.c_str()); break;
        case IT_WORD: fprintf(f, "        dw %s\n", ref_text(it.ref).c_str()); break;
        case IT_MODED:
            fprintf(f, "        %s %s\n", it.mnem.c_str(), operand_text(it).c_str());
            break;
        case IT_SINGLE: {
            const SingleOp *op = single_op(it);
            std::string name = op->name;
            if (op->kind == OPND_NONE)
                fprintf(f, "        %s\n", name.c_str());
            else if (op->kind == OPND_BYTE || op->kind == OPND_SYS)
                fprintf(f, "        %s %ld\n", name.c_str(), it.ref.off & 0xFF);
            else
                fprintf(f, "        %s %s\n", name.c_str(), ref_text(it.ref).c_str());
            break;
        }
        }
    }
    fprintf(f, ".data\n        ds 2\n");
    long at = 2;
    for (const DataObj &d : prog.data) {
        if (d.zero)
            continue;
        long want = DataSyms[d.sym];
        // Fills the alignment gap, so that the assembler reaches the address layout_data chose.
        if (want > at)
            fprintf(f, "        ds %ld\n", want - at);
        fprintf(f, "%s:\n", d.sym.c_str());
        size_t r = 0;
        for (size_t i = 0; i < d.bytes.size();) {
            // Relocations must be in ascending offset order, because r only moves forward. Each
            // one replaces two bytes of the object.
            if (r < d.relocs.size() && (size_t)d.relocs[r].first == i) {
                fprintf(f, "        dw %s\n", ref_text(d.relocs[r].second).c_str());
                i += 2;
                r++;
                continue;
            }
            size_t end = i;
            // A run ends after 16 bytes or at the next relocation, which has to start its own dw
            // line.
            while (end < d.bytes.size() && end - i < 16 &&
                   !(r < d.relocs.size() && (size_t)d.relocs[r].first == end))
                end++;
            fprintf(f, "        db ");
            for (size_t k = i; k < end; k++)
                fprintf(f, "%s%u", k == i ? "" : ",", d.bytes[k]);
            fprintf(f, "\n");
            i = end;
        }
        at = want + (long)d.bytes.size();
    }
    // Zero objects have no bytes in the text; their names are just set equal to their addresses.
    for (const DataObj &d : prog.data)
        if (d.zero)
            fprintf(f, "%s = %ld\n", d.sym.c_str(), DataSyms[d.sym]);
    fprintf(f, "__zcc_heap = %ld\n", DataSyms["__zcc_heap"]);
}

// The map format zasm -m writes and zdb reads (docs/zdb.md): a line entry is
// "line ADDR LINE FILE"; the code generator keeps a source position as
// "FILE:LINE".
static void write_map(Program &prog, FILE *f)
{
    fprintf(f, "zokmap 1\n");
    long pc = 0;
    for (const Item &it : prog.code) {
        // Only labels starting with f_ are listed, without that prefix: f_main appears as main.
        if (it.kind == IT_LABEL && it.ref.sym.compare(0, 2, "f_") == 0)
            fprintf(f, "code %04lx %s\n", pc, it.ref.sym.c_str() + 2);
        else if (it.kind == IT_LINE) {
            const std::string &at = it.ref.sym;
            // Splitting at the last colon lets the file name contain colons itself: C:/a.c:12
            // gives C:/a.c and 12.
            size_t colon = at.rfind(':');
            fprintf(f, "line %04lx %s %s\n", pc, at.c_str() + colon + 1, at.substr(0, colon).c_str());
        }
        pc += item_size(it);
    }
    for (const DataObj &d : prog.data)
        fprintf(f, "data %04lx %s\n", DataSyms[d.sym], d.sym.c_str());
}

// Writes the assembler text or the map file, when it was asked for.
static bool write_listing(Program &prog, const std::string &path, void (*writer)(Program &, FILE *),
                          std::string &err)
{
    if (path.empty())
        return true;
    FILE *f = fopen(path.c_str(), "w");
    if (!f) {
        err = "cannot write " + path;
        return false;
    }
    writer(prog, f);
    // Buffered text may reach the disk only at the close, so a write error can first show here.
    if (fclose(f) != 0) {
        err = "cannot write " + path;
        return false;
    }
    return true;
}

bool write_program(Program &prog, const std::string &path, std::string &err,
                   const std::string &asm_path, const std::string &map_path)
{
    // Both layouts come before any encoding, since code can refer to data and data can hold code
    // addresses.
    long code_size = layout_code(prog);
    long data_end = layout_data(prog);
    // The image stores the code size in one 16-bit word, which can state 65535 at most.
    if (code_size > 65535) {
        err = "the program does not fit: " + std::to_string(code_size) +
              " bytes of code, the machine takes 65535";
        return false;
    }
    // The top of the data space holds the arguments and the stack: keep at
    // least 1 KiB for them.
    if (data_end > 65536 - 1024) {
        err = "the program does not fit: " + std::to_string(data_end) +
              " bytes of data, the machine takes 64512 with its stack";
        return false;
    }
    std::vector<uint8_t> code;
    if (!encode(prog, code, err))
        return false;
    std::vector<uint8_t> image;
    image.push_back(0);  // Ilib byte
    put_word(image, code_size);
    image.insert(image.end(), code.begin(), code.end());
    // Covers data addresses 0 and 1, which layout_data leaves unused, so an index in this vector
    // equals a data address.
    std::vector<uint8_t> data(2, 0);
    for (const DataObj &d : prog.data) {
        if (d.zero)
            continue;
        long at = DataSyms[d.sym];
        data.resize(at, 0);
        // Addresses are patched into a copy, leaving the object in the Program as it was.
        std::vector<uint8_t> bytes = d.bytes;
        for (auto &r : d.relocs) {
            long v;
            if (!resolve(r.second, v, err))
                return false;
            bytes[r.first] = (uint8_t)(v & 0xFF);
            bytes[r.first + 1] = (uint8_t)((v >> 8) & 0xFF);
        }
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    image.insert(image.end(), data.begin(), data.end());
    FILE *f = fopen(path.c_str(), "wb");
    if (!f || fwrite(image.data(), 1, image.size(), f) != image.size() || fclose(f) != 0) {
        err = "cannot write " + path;
        return false;
    }
    // The listings come after the program file, which stays in place if one of them fails. A
    // failed text listing also skips the map.
    return write_listing(prog, asm_path, write_text, err) && write_listing(prog, map_path, write_map, err);
}
