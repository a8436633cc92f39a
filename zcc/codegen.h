// zcc's back end: machine code for a linked LLVM module (see docs/zcc.md for
// the calling convention and frame layout).
#pragma once
#include "zcc/emit.h"

#include <llvm-c/Core.h>

// Builds the program for `main` and everything it reaches. Reports the first
// construct the machine cannot run on standard error and returns false.
bool generate_program(LLVMModuleRef module, Program &prog, bool line_info);

// True for LLVM's floating-point types (only float and double can run).
bool is_float_type(LLVMTypeRef t);
