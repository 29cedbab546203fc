// Start-up timings for measuring: printed on stderr only when the environment
// variable ZK_STARTUP_TIMES is set (to anything but "" or "0").
#pragma once

// Notes that a step of start-up has ended: its name, the monotonic clock in
// milliseconds and the time since the step before.
void NoteStartupStep(const char* step);
