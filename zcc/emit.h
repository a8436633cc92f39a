// zcc's machine-code layer: the instruction list the back end builds, its
// layout (addresses, short jumps) and the two outputs made from it, the
// program file and assembler text for zasm. Opcodes and operand lengths come
// from tools/isa.h only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A value that may name a symbol: address of `sym` (none when empty) + `off`.
struct Ref {
    std::string sym;
    long off = 0;
};

enum ItemKind {
    IT_MODED,   // moded operation: mnem, mode, ref (operand)
    IT_SINGLE,  // single instruction: mnem, ref (operand, if it takes one)
    IT_LABEL,   // code label: ref.sym
    IT_WORD,    // a word placed in the code (switch tables): ref
    IT_LINE     // source position for the map file: ref.sym = "file:line"
};

struct Item {
    ItemKind kind;
    std::string mnem;
    int mode = 0;
    Ref ref;
    bool is_short = false;  // jmp/jz/jnz written as sjmp/sjz/sjnz
};

// A piece of initialised data: bytes and the words inside them that hold
// addresses of symbols.
struct DataObj {
    std::string sym;
    int align = 1;
    std::vector<uint8_t> bytes;
    std::vector<std::pair<int, Ref>> relocs;  // byte offset, value
    bool zero = false;                        // all zero: lives above the image
};

struct Program {
    std::vector<Item> code;
    std::vector<DataObj> data;
};

// Lays out the program and writes the program file; on failure (the program
// does not fit the machine, an unknown symbol) writes a message to `err`.
bool write_program(Program &prog, const std::string &path, std::string &err,
                   const std::string &asm_path, const std::string &map_path);
// Address of data symbol after layout (the heap base is "__zcc_heap").
