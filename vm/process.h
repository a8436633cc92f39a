// Nested programs and process control.
#pragma once
#include <cstdint>

extern unsigned ExecDepth;  // nested runs in progress; 0 while the first program runs

// Word splitting of a nested program's argument text at Ptr.
uint16_t parse(char *word);  // word holds at least 256 bytes
void STKargs();
