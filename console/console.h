// Console: terminal mode and keyboard, screen output, the line editor.
#pragma once
#include <cstdint>

// Sleeps ms milliseconds (standard output is flushed first, so what the
// program wrote is on the screen during the pause); returns the host result.
int USsleep(uint16_t ms);
