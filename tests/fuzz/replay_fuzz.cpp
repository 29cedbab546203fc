// libFuzzer target for the replay file reader. Beyond crashes it checks that
// a file it accepts has a start snapshot that fits the world record, and that
// writing the replay out again gives a file that reads back the same.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/replay_file.h"
#include "core/world_json.h"

namespace {

bool Same(const ReplayFile& a, const ReplayFile& b) {
  return a.gameVersion == b.gameVersion && a.recordLayout == b.recordLayout && a.started == b.started &&
         a.scene == b.scene && a.score == b.score && a.frames == b.frames && a.randomState == b.randomState &&
         a.settings == b.settings && a.snapshot == b.snapshot && a.stream == b.stream;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // Inputs of an odd length get this build's record fingerprint, so that the
  // seeds' sections stay reachable when the record changes.
  if (size % 2 == 1) {
    if (const size_t at = bytes.find("\nlayout "); at != std::string::npos) {
      const size_t end = bytes.find('\n', at + 1);
      bytes.replace(at + 8, (end == std::string::npos ? bytes.size() : end) - at - 8, RecordLayoutFingerprint());
    }
  }
  ReplayFile replay;
  std::string error;
  if (!DecodeReplay(bytes, replay, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  auto world = std::make_unique<World>();
  WorldFromBytes(*world, replay.snapshot.data(), replay.snapshot.size());
  ReplayFile again;
  if (!DecodeReplay(EncodeReplay(replay), again, error) || !Same(replay, again)) std::abort();
  return 0;
}
