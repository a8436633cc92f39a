// zdb: the debugger and tracer of zok programs. It runs a program through
// zok's own start-up and drives the processor one instruction at a time with
// KT_step (the KT_RunHook of every program run, nested ones too).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// ---- What was asked for on the command line ----
extern FILE *TraceOut;           // system-call and instruction traces, the profile
extern bool TraceCalls, TraceInsns, Profiling, Debugging;
extern unsigned long long InsnLimit;  // -n: the run stops after this many (0: no limit)
extern unsigned long long Executed;   // instructions executed so far, all programs

// ---- The system-call table as zdb sees it (zdb/calls.cpp) ----
// The folder of the call's handler: "vm", "fs", "streams", "console", "lib".
const char *CallGroup(uint8_t number);
// Selects the traced calls from a list of call names and groups ("file" is
// fs and streams, "all" every call); false and the first unknown word in bad.
bool SelectCalls(const char *list, std::string *bad);
void ListCalls(FILE *out);
// Before and after the system call at PC of the program at depth: the line
// "name(arguments) = result", written when the call returns.
void CallBefore(unsigned depth);
void CallAfter(unsigned depth);
// The arguments of the call at PC, decoded (for the debugger's stop line).
std::string CallText(uint16_t pc);
// The waiting line of depth goes out now, marked unfinished.
void CallUnfinished(unsigned depth);
// Writes the lines of runs that never came back (an exit, a fatal error) with
// " = ?"; from depth on.
void FlushPending(unsigned depth);

// ---- Texts of the data space ----
// The text at addr quoted and escaped as C writes it, at most max bytes.
std::string QuoteText(uint16_t addr, size_t max);

// ---- The map file (zdb/map.cpp) ----
bool MapLoad(const char *path, std::string *error);
bool MapLoaded();
// A code label, data label or constant by name.
bool MapSymbol(const std::string &name, uint16_t *value, char *kind);
// The first code address of a source line ("FILE:LINE" or "LINE").
bool MapLineAddress(const std::string &file, int line, uint16_t *addr);
// "loop+2 h.s:5" for a code address: nearest code label at or below and the
// source line; empty parts left out.
std::string MapWhere(uint16_t addr);
// The nearest code label at or below addr ("" when none), and its address.
std::string MapLabel(uint16_t addr, uint16_t *base);
// Data label at or below a data address ("" when none).
std::string MapDataLabel(uint16_t addr, uint16_t *base);
void MapListSymbols(FILE *out);
// Whether a source line's code starts at addr; whether the map has lines.
bool MapIsLineStart(uint16_t addr);
bool MapHasLines();
// Up to count line entries before addr: the start of the earliest, or addr.
uint16_t MapLinesBefore(uint16_t addr, int count);

// ---- The instruction trace and the run loop (zdb/run.cpp) ----
uint8_t ZdbRun();
void ZdbAtExit();
// "[1] " before the trace lines of a nested program, "" for the first.
std::string DepthPrefix(unsigned depth);
// Before a line of a nested run: the waiting lines of the outer runs.
void OuterLinesOut(unsigned depth);
// "PC  bytes  mnemonic operands" of the instruction at pc.
std::string InsnText(uint16_t pc);
std::string RegsText();

// ---- The profile (zdb/profile.cpp) ----
// Before each instruction of the first program, and after it.
void ProfileBefore(uint16_t pc, uint8_t op);
void ProfileAfter(uint8_t op, uint16_t sp_before);
void ProfileReport(FILE *out);

// ---- The debugger (zdb/debug.cpp) ----
extern FILE *CmdIn, *CmdOut;     // commands and replies
extern bool CmdEcho;             // -x: each command is shown after its prompt
bool DebugWanted(uint16_t pc);   // a stop is due before the instruction at pc
void DebugStop(uint16_t pc);     // the prompt, until a command resumes
void DebugAfter(uint16_t pc, uint8_t op, uint16_t sp_before, uint16_t ix_before);
// Ctrl-C stops the program instead of ending it (commands from a terminal).
void DebugCatchInterrupt();
// The line editor (zdb/edit.cpp): false at end of input.
bool ReadCommand(const char *prompt, std::string *line);

// zok's own start-up and run is zok_main (vm/host.h).
