// Nested programs and process control: running another program file inside
// this interpreter, host shell commands, abort, halt, and jumps back to saved
// points of the program's own code.
#include "vm/process.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

#include "fs/fs.h"
#include "streams/streams.h"
#include "vm/host.h"
#include "vm/machine.h"
#include "vm/syscalls.h"

enum {
    WORD_SIZE = 256,            // one word of an argument text: 255 characters and a NUL
    STACK_HEADROOM = 256 * 1024 // host stack kept free for the deepest library call
};

unsigned ExecDepth;  // nested runs in progress; 0 while the first program runs

// The caller's program-file name and argument text, copied out of its data
// space so that neither has to wrap inside the caller's block. Only used
// between the call and the start of the nested run, so one copy serves every
// level.
static char NameText[TEXT_BUF_SIZE];
static char ArgText[TEXT_BUF_SIZE];

#ifdef ZOK_FUZZ
// The fuzz harness ends a run from any depth, past the LIBexec frames that
// hold the callers' blocks: each level records its caller's block here so
// VmReset can free them. The fuzz build refuses deeper nesting.
enum { FUZZ_DEPTH = 32 };
static uint8_t *CallerBlocks[FUZZ_DEPTH];
#endif

// Takes the next word at Ptr into word (NUL-terminated) and advances Ptr;
// returns its length, 0 when there is none. A quoted word keeps its blanks;
// a word longer than 255 characters is cut there and the rest is skipped.
uint16_t parse(char *word) {
    while (*Ptr == ' ' || *Ptr == '\t') Ptr++;
    if (!*Ptr) {
        word[0] = 0;
        return 0;
    }
    bool quoted = *Ptr == '"';
    if (quoted) Ptr++;
    uint16_t len = 0;
    for (; *Ptr; Ptr++) {
        if (quoted ? *Ptr == '"' : (*Ptr == ' ' || *Ptr == '\t')) break;
        if (len < WORD_SIZE - 1) word[len++] = *Ptr;
    }
    if (quoted && *Ptr == '"') Ptr++;
    word[len] = 0;
    return len;
}

// Pushes each word of the text at Ptr with stack_string, in order; stops at
// the first empty word, so an empty quoted word ends the list.
void STKargs() {
    char word[WORD_SIZE];
    while (parse(word)) stack_string(word);
}

// Whether the words of ArgText fit the argument frame; otherwise the frame
// would wrap over its own strings.
static bool args_fit() {
    char word[WORD_SIZE];
    size_t bytes = 0, count = 0;
    Ptr = ArgText;
    for (uint16_t len; (len = parse(word)) != 0; count++) bytes += len + 1;
    return frame_fits(count, bytes);
}

// The caller state a nested run must not disturb.
struct CallerState {
    uint16_t pc, sp, acc, index, lib_fun_siz, uni_mem, code_size;
    uint8_t *mem_code;
    jmp_buf *jmp_home;
};

static void save_caller(CallerState *s) {
    s->pc = PC;
    s->sp = SP;
    s->acc = ACC;
    s->index = INDEX;
    s->lib_fun_siz = LibFunSiz;
    s->uni_mem = UniMem;
    s->code_size = CodeSize;
    s->mem_code = MemCode;
    s->jmp_home = JmpHome;
}

// Puts back what a finished nested run may have changed; ACC, INDEX and the
// flags stay as the nested program left them.
static void restore_caller(const CallerState *s) {
    PC = s->pc;
    SP = s->sp;
    LibFunSiz = s->lib_fun_siz;
    UniMem = s->uni_mem;
    CodeSize = s->code_size;
    MemCode = s->mem_code;
    MemData = s->mem_code + s->code_size;
    JmpHome = s->jmp_home;
}

// Host stack used since the outermost LIBexec, and the point where one more
// level would leave too little of it: each level costs a run loop and its
// processor frame, so a program that starts itself without end would
// otherwise overflow the host stack long before host memory runs out.
static uintptr_t StackBase;

// The frame address, not the address of a local: a sanitizer may keep
// locals on a heap-allocated stack of its own, and the host stack is what
// runs out.
static bool stack_has_room() {
    uintptr_t now = (uintptr_t)__builtin_frame_address(0);
    if (ExecDepth == 0) StackBase = now;
    uintptr_t used = StackBase > now ? StackBase - now : 0;
    struct rlimit lim;
    uintptr_t budget = 8u * 1024 * 1024;
    if (getrlimit(RLIMIT_STACK, &lim) == 0 && lim.rlim_cur != RLIM_INFINITY)
        budget = (uintptr_t)lim.rlim_cur;
    // The frames below the first LIBexec, and the process's arguments and
    // environment, share the same limit: allow half of it for the levels.
    budget /= 2;
    uintptr_t per_level = ExecDepth ? used / ExecDepth : 0;
    return used + 2 * per_level + STACK_HEADROOM <= budget;
}

// Loads the nested program, reporting a lack of host memory (for its block or
// for the stack of one more level) as a load failure; returns ktgo1's result.
static uint16_t load_nested(const char *name, const CallerState *caller) {
    uint16_t r = ktgo1(name);
    if (r != 0 || stack_has_room()) return r;
    free(MemCode);
    restore_caller(caller);
    ACC = caller->acc;
    INDEX = caller->index;
    Printf(":%s load failed!", Buffer);
    Pc('\n');
    return LOAD_FAILED;
}

void LIBexec() {
    uint16_t name_addr = Arg1(), text_addr = Arg0();
    FIXfile(name_addr);
    // Whole, so that a name too long for a host path is reported as not
    // found by the loader's search instead of being tried cut.
    DataString(NameText, sizeof NameText, name_addr);
    DataString(ArgText, sizeof ArgText, text_addr);

    CallerState caller;
    save_caller(&caller);
#ifdef ZOK_FUZZ
    if (ExecDepth >= FUZZ_DEPTH) {
        ACC = 1;
        return;
    }
    CallerBlocks[ExecDepth] = MemCode;
#endif
    if (load_nested(NameText, &caller) != 0) {
#ifdef ZOK_FUZZ
        CallerBlocks[ExecDepth] = nullptr;
#endif
        ACC = 1;
        return;
    }
    if (!args_fit()) Error("!:ArgErr");
    Ptr = ArgText;
    STKargs();
    stack_index(0);

    ExecDepth++;
    ktgo2();
    ExecDepth--;
    free(MemCode);
    restore_caller(&caller);
#ifdef ZOK_FUZZ
    CallerBlocks[ExecDepth] = nullptr;
#endif
}

void LIBsystem() {
#ifdef ZOK_FUZZ
    // Fuzzed programs never reach the host shell: the call fails as
    // system() does when no shell can be started.
    ACC = 0xFFFF;
#else
    uint16_t addr = Arg0();
    size_t len = DataStrlen(addr);
    char *command = (char *)malloc(len + 1);
    if (!command) {
        ACC = 0xFFFF;
        return;
    }
    DataString(command, len + 1, addr);
    // What the program wrote so far must reach its files and the terminal
    // before the command's own output.
    if (fflush(stdout) != 0) NoteWriteFailed(stdout);
    fflush(nullptr);
    // The command gets the host's own answer to its file size limit; only
    // this interpreter ignores that signal.
    signal(SIGXFSZ, SIG_DFL);
    int status = system(command);
    signal(SIGXFSZ, SIG_IGN);
    free(command);
    ACC = (uint16_t)status;
#endif
}

void LIBabort() {
    uint16_t addr = Arg0();
    size_t len = DataStrlen(addr);
    for (size_t i = 0; i < len; i++) putc(RDmem1((uint16_t)(addr + i)), stderr);
    fflush(stderr);
    ACC = 255;
    if (ExecDepth > 0) LIBexit();
    // The first program's abort must not report success: end the process
    // as its run loop would, closing streams and writing the closing
    // newline, but with status 255.
    XcloseFiles();
    Pc('\n');
    Exit(255);
}

void LIBhalt() { Exit(Arg0()); }

void LIBsetjmp() {
    uint16_t buffer = Arg0();
    WRmem2(buffer, PC);
    WRmem2((uint16_t)(buffer + 2), SP);
    ACC = 0;
}

void LIBlongjmp() {
    uint16_t buffer = Arg1();
    ACC = Arg0();
    PC = RDmem2(buffer);
    SP = RDmem2((uint16_t)(buffer + 2));
}

void VmReset() {
#ifdef ZOK_FUZZ
    // A caller's block is the current one when the run ended while its
    // nested program was still being loaded.
    for (uint8_t *&block : CallerBlocks) {
        if (block && block != MemCode) free(block);
        block = nullptr;
    }
    KT_Count = KT_Work = 0;
#endif
    free(MemCode);
    MemCode = MemData = nullptr;
    CodeSize = 0;
    PC = SP = ACC = INDEX = Alt = 0;
    KT_Flags = KT_Opcode = KT_Lib = 0;
    JmpHome = nullptr;
    LibFunSiz = 0;
    UniMem = 0;
    ExecDepth = 0;
    memset(Buffer, 0, sizeof Buffer);
    memset(HomeDir, 0, sizeof HomeDir);
    Ptr = nullptr;
    KBflag = 0;
    PipeClosed = 0;
}
