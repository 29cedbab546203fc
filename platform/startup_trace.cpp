// Start-up timings on stderr, off unless asked for.
#include "platform/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Prints each start-up step with its time since the previous one, up to and including first-frame;
// the environment is read once only.
bool Enabled() {
  static const bool enabled = [] {
    const char* v = std::getenv("ZK_STARTUP_TIMES");
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
  }();
  return enabled;
}

}  // namespace

void NoteStartupStep(const char* step) {
  static bool done = false;
  if (done || !Enabled()) return;
  done = std::strcmp(step, "first-frame") == 0;
  static double last = 0;
  const double now =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // The first step printed has none before it and shows +0.000.
  std::fprintf(stderr, "zk-startup %s mono %.3f +%.3f\n", step, now, last > 0 ? now - last : 0.0);
  last = now;
}
