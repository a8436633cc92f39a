// zcc: C compiler for the zok machine.
//
//     zcc [-O0|-O1|-O2|-Os] [-c] [-S] [-g] [-I dir] [-D name[=value]] [-U name]
//         [-nostdlib] [-o out] file.c|file.bc ...
//
// clang-14 (target msp430, whose data layout is the machine's: 16-bit int and
// pointers) turns each C file into LLVM bitcode with our own headers; the
// modules and the C library are linked into one and zcc's back end writes the
// program file. -c stops at the linked bitcode, -S writes assembler text for
// zasm instead of the program file, -g adds a map file (out.map) of symbols
// and source lines by code address.
#include "zcc/codegen.h"
#include "zcc/emit.h"

#include <llvm-c/BitReader.h>
#include <llvm-c/BitWriter.h>
#include <llvm-c/Core.h>
#include <llvm-c/Linker.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

static std::string ExeDir;
static std::vector<std::string> TempFiles;
static LLVMContextRef Ctx;
static LLVMModuleRef Linked;

// After an error no output is left, but only a regular file is removed: an
// output named /dev/null, a pipe or a symbolic link stays what it was.
static void remove_output(const std::string &path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        unlink(path.c_str());
}

// Every way out removes the temporary files and gives LLVM's memory back.
static void cleanup()
{
    for (const std::string &f : TempFiles)
        unlink(f.c_str());
    if (Linked)
        LLVMDisposeModule(Linked);
    if (Ctx)
        LLVMContextDispose(Ctx);
    Linked = nullptr;
    Ctx = nullptr;
}

static bool exists(const std::string &p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// The directory of this executable: the include folder and the library are
// found beside it (build tree) or in ../lib/zcc (installed).
static void find_exe_dir(const char *argv0)
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string path = n > 0 ? std::string(buf, (size_t)n) : std::string(argv0);
    size_t slash = path.rfind('/');
    ExeDir = slash == std::string::npos ? "." : path.substr(0, slash);
}

static std::string find_resource(const std::string &name)
{
    const std::string places[] = {ExeDir + "/" + name, ExeDir + "/../lib/zcc/" + name};
    for (const std::string &p : places)
        if (exists(p))
            return p;
    return "";
}

static std::string find_clang()
{
    if (const char *env = getenv("ZCC_CLANG"))
        if (*env)
            return env;
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string d = dirs.substr(start, end - start);
        if (!d.empty() && access((d + "/clang-14").c_str(), X_OK) == 0)
            return d + "/clang-14";
        start = end + 1;
    }
    if (access("/usr/lib/llvm-14/bin/clang", X_OK) == 0)
        return "/usr/lib/llvm-14/bin/clang";
    return "";
}

// Runs a program with its arguments (no shell); its exit status, or -1.
static int run(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        execv(argv[0], argv.data());
        fprintf(stderr, "zcc: cannot run %s: %s\n", argv[0], strerror(errno));
        _exit(127);
    }
    int status;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

static std::string temp_file(const char *suffix)
{
    const char *dir = getenv("TMPDIR");
    std::string tmpl = std::string(dir && *dir ? dir : "/tmp") + "/zcc-XXXXXX" + suffix;
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    int fd = mkstemps(buf.data(), (int)strlen(suffix));
    if (fd < 0) {
        fprintf(stderr, "zcc: cannot make a temporary file: %s\n", strerror(errno));
        return "";
    }
    close(fd);
    TempFiles.push_back(buf.data());
    return buf.data();
}

static LLVMModuleRef load_bitcode(LLVMContextRef ctx, const std::string &path)
{
    LLVMMemoryBufferRef buf;
    char *msg = nullptr;
    if (LLVMCreateMemoryBufferWithContentsOfFile(path.c_str(), &buf, &msg)) {
        fprintf(stderr, "zcc: cannot read %s: %s\n", path.c_str(), msg ? msg : "error");
        LLVMDisposeMessage(msg);
        return nullptr;
    }
    LLVMModuleRef m = nullptr;
    if (LLVMParseBitcodeInContext2(ctx, buf, &m)) {
        fprintf(stderr, "zcc: %s is not an LLVM bitcode file\n", path.c_str());
        m = nullptr;
    }
    LLVMDisposeMemoryBuffer(buf);
    return m;
}

// True when a type is or holds a float or double.
static bool has_float(LLVMTypeRef t, int depth = 0)
{
    if (depth > 6)
        return false;
    if (is_float_type(t))
        return true;
    switch (LLVMGetTypeKind(t)) {
    case LLVMStructTypeKind: {
        unsigned n = LLVMCountStructElementTypes(t);
        for (unsigned i = 0; i < n; i++)
            if (has_float(LLVMStructGetTypeAtIndex(t, i), depth + 1))
                return true;
        return false;
    }
    case LLVMArrayTypeKind:
    case LLVMVectorTypeKind:
    case LLVMPointerTypeKind: return has_float(LLVMGetElementType(t), depth + 1);
    case LLVMFunctionTypeKind: {
        if (has_float(LLVMGetReturnType(t), depth + 1))
            return true;
        unsigned n = LLVMCountParamTypes(t);
        std::vector<LLVMTypeRef> params(n);
        LLVMGetParamTypes(t, params.data());
        for (LLVMTypeRef p : params)
            if (has_float(p, depth + 1))
                return true;
        return false;
    }
    default: return false;
    }
}

// True when a text holds a printf or scanf conversion of floating point.
static bool has_float_conversion(const char *s, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        if (s[i] != '%')
            continue;
        size_t j = i + 1;
        while (j < n && strchr("-+ #0123456789.*'hlLqjzt", s[j]) && s[j])
            j++;
        if (j < n && s[j] && strchr("fFeEgGaA", s[j]))
            return true;
        if (j < n && s[j] == '%')
            i = j;
    }
    return false;
}

// True when the program's own code uses floating point: a float or double
// anywhere in its types, or a string with a floating conversion (a format
// handed to printf or scanf). Without it, the C library's floating
// conversions are left out of the program.
static bool uses_float(LLVMModuleRef m)
{
    for (LLVMValueRef g = LLVMGetFirstGlobal(m); g; g = LLVMGetNextGlobal(g)) {
        if (has_float(LLVMGlobalGetValueType(g)))
            return true;
        LLVMValueRef init = LLVMIsDeclaration(g) ? nullptr : LLVMGetInitializer(g);
        if (init && LLVMIsAConstantDataSequential(init) && LLVMIsConstantString(init)) {
            size_t len = 0;
            const char *text = LLVMGetAsString(init, &len);
            if (has_float_conversion(text, len))
                return true;
        }
    }
    for (LLVMValueRef f = LLVMGetFirstFunction(m); f; f = LLVMGetNextFunction(f)) {
        if (has_float(LLVMGlobalGetValueType(f)))
            return true;
        for (LLVMBasicBlockRef b = LLVMGetFirstBasicBlock(f); b; b = LLVMGetNextBasicBlock(b))
            for (LLVMValueRef i = LLVMGetFirstInstruction(b); i; i = LLVMGetNextInstruction(i)) {
                if (has_float(LLVMTypeOf(i)) || (LLVMIsAAllocaInst(i) && has_float(LLVMGetAllocatedType(i))))
                    return true;
                for (int k = 0; k < LLVMGetNumOperands(i); k++)
                    if (has_float(LLVMTypeOf(LLVMGetOperand(i, k))))
                        return true;
            }
    }
    return false;
}

// Leaves the C library's floating conversions out of a program that has no
// floating point: printf and scanf reach them only through these pointers.
static void drop_float_conversions(LLVMModuleRef m)
{
    for (const char *name : {"__zc_float_print", "__zc_float_scan"}) {
        LLVMValueRef g = LLVMGetNamedGlobal(m, name);
        if (g && !LLVMIsDeclaration(g))
            LLVMSetInitializer(g, LLVMConstNull(LLVMGlobalGetValueType(g)));
    }
}

// Library definitions give way to the program's own of the same name.
static void make_weak(LLVMModuleRef m)
{
    for (LLVMValueRef f = LLVMGetFirstFunction(m); f; f = LLVMGetNextFunction(f))
        if (!LLVMIsDeclaration(f) && LLVMGetLinkage(f) == LLVMExternalLinkage)
            LLVMSetLinkage(f, LLVMWeakAnyLinkage);
    for (LLVMValueRef g = LLVMGetFirstGlobal(m); g; g = LLVMGetNextGlobal(g))
        if (!LLVMIsDeclaration(g) && LLVMGetLinkage(g) == LLVMExternalLinkage)
            LLVMSetLinkage(g, LLVMWeakAnyLinkage);
}

static bool ends_with(const std::string &s, const char *suf)
{
    size_t n = strlen(suf);
    return s.size() >= n && s.compare(s.size() - n, n, suf) == 0;
}

static void usage(FILE *to = stderr)
{
    fprintf(to,
            "usage: zcc [-O0|-O1|-O2|-Os] [-c] [-S] [-g] [-I dir] [-D name[=value]] [-U name]\n"
            "           [-nostdlib] [-o out] file.c|file.bc ...\n");
}

int main(int argc, char **argv)
{
    find_exe_dir(argv[0]);
    atexit(cleanup);
    std::vector<std::string> clang_opts, inputs;
    std::string out, opt = "-O0";
    bool compile_only = false, text = false, debug = false, nostdlib = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        auto value = [&](const char *flag) -> std::string {
            if (a.size() > strlen(flag))
                return a.substr(strlen(flag));
            if (i + 1 < argc)
                return argv[++i];
            fprintf(stderr, "zcc: %s needs a value\n", flag);
            exit(1);
        };
        if (a == "-O0" || a == "-O1" || a == "-O2" || a == "-O3" || a == "-Os" || a == "-Oz" || a == "-O")
            opt = a;
        else if (a == "-c")
            compile_only = true;
        else if (a == "-S")
            text = true;
        else if (a == "-g")
            debug = true;
        else if (a == "-nostdlib")
            nostdlib = true;
        else if (a.compare(0, 2, "-o") == 0)
            out = value("-o");
        else if (a.compare(0, 2, "-I") == 0)
            clang_opts.push_back("-I" + value("-I"));
        else if (a.compare(0, 2, "-D") == 0)
            clang_opts.push_back("-D" + value("-D"));
        else if (a.compare(0, 2, "-U") == 0)
            clang_opts.push_back("-U" + value("-U"));
        else if (a.compare(0, 2, "-W") == 0 || a.compare(0, 5, "-std=") == 0 || a == "-w" ||
                 a == "-pedantic" || a == "-ansi" || a.compare(0, 2, "-f") == 0)
            clang_opts.push_back(a);
        else if (a == "-h" || a == "--help") {
            usage(stdout);
            printf("Compiles C for the zok machine into a program file; see zcc(1) and docs/zcc.md.\n");
            return 0;
        } else if (a == "--version") {
            printf("zcc (zok) %s\n", ZOK_VERSION);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            fprintf(stderr, "zcc: unknown option %s\n", a.c_str());
            usage();
            return 1;
        } else
            inputs.push_back(a);
    }
    if (inputs.empty()) {
        fprintf(stderr, "zcc: no input files\n");
        usage();
        return 1;
    }
    if (out.empty())
        out = compile_only ? "a.bc" : text ? "a.s" : "a.zok";

    std::string include = find_resource("include");
    if (include.empty()) {
        fprintf(stderr, "zcc: cannot find the include folder beside %s\n", ExeDir.c_str());
        return 1;
    }
    std::string clang = find_clang();
    if (clang.empty()) {
        fprintf(stderr, "zcc: clang-14 not found (install clang-14, or set ZCC_CLANG)\n");
        return 1;
    }

    Ctx = LLVMContextCreate();
    LLVMContextRef ctx = Ctx;
    LLVMModuleRef &linked = Linked;
    auto link_in = [&](LLVMModuleRef m) -> bool {
        if (!linked) {
            linked = m;
            return true;
        }
        if (LLVMLinkModules2(linked, m)) {
            fprintf(stderr, "zcc: linking failed\n");
            return false;
        }
        return true;
    };
    for (const std::string &in : inputs) {
        struct stat st;
        if (stat(in.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            fprintf(stderr, "zcc: %s: no such file\n", in.c_str());
            return 1;
        }
    }
    for (const std::string &in : inputs) {
        std::string bc = in;
        if (!ends_with(in, ".bc") && !ends_with(in, ".o")) {
            bc = temp_file(".bc");
            if (bc.empty())
                return 1;
            std::vector<std::string> args = {clang, "-target", "msp430", "-nostdinc", "-isystem", include,
                                              "-D__ZOK__=1", "-D__zcc__=1", "-ffp-contract=off", "-emit-llvm", "-c",
                                              opt, "-gline-tables-only", "-fno-discard-value-names"};
            args.insert(args.end(), clang_opts.begin(), clang_opts.end());
            args.push_back("-o");
            args.push_back(bc);
            args.push_back(in);
            int st = run(args);
            if (st != 0)
                return 1;
        }
        LLVMModuleRef m = load_bitcode(ctx, bc);
        if (!m || !link_in(m))
            return 1;
    }
    if (compile_only) {
        if (LLVMWriteBitcodeToFile(linked, out.c_str()) != 0) {
            fprintf(stderr, "zcc: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    if (!nostdlib) {
        std::string lib = find_resource("libzc.bc");
        if (lib.empty()) {
            fprintf(stderr, "zcc: cannot find the C library libzc.bc beside %s\n", ExeDir.c_str());
            return 1;
        }
        LLVMModuleRef m = load_bitcode(ctx, lib);
        if (!m)
            return 1;
        bool floating = uses_float(linked);
        make_weak(m);
        if (!link_in(m))
            return 1;
        if (!floating)
            drop_float_conversions(linked);
    }

    Program prog;
    if (!generate_program(linked, prog, debug))
        return 1;
    std::string zok_path = out, asm_path, map_path;
    if (text) {
        asm_path = out;
        zok_path = temp_file(".zok");
    }
    if (debug) {
        std::string base = out;
        size_t dot = base.rfind('.');
        if (dot != std::string::npos && base.find('/', dot) == std::string::npos)
            base.erase(dot);
        map_path = base + ".map";
    }
    std::string err;
    if (!write_program(prog, zok_path, err, asm_path, map_path)) {
        fprintf(stderr, "zcc: error: %s\n", err.c_str());
        remove_output(zok_path);
        if (!asm_path.empty())
            remove_output(asm_path);
        return 1;
    }
    return 0;
}
