// The track store of both platforms: real files in a folder of this user's
// own inside the temporary folder, shared by copies of the game running at once.
#pragma once

#include <string>

#include "platform/track_store.h"

// The tracks' folder inside a temporary folder ("" for no temporary folder).
std::string MusicFolderPath(const std::string& tempFolder);

// The folder is held under a shared lock while the game runs; a copy closing
// down deletes the files only when it can make its lock exclusive, so another
// copy still using them (the headless driver runs side by side) keeps them.
class TrackFolder : public TrackStore {
 public:
  explicit TrackFolder(const std::string& tempFolder) : folder_(MusicFolderPath(tempFolder)) {}
  TrackFolder(const TrackFolder&) = delete;
  TrackFolder& operator=(const TrackFolder&) = delete;
  ~TrackFolder() override;

  bool Hold() override;
  void Write(std::string_view name, std::span<const uint8_t> bytes) override;
  bool Usable(std::string_view name) const override;
  void Delete(std::span<const std::string> names) override;
  std::string Resolve(std::string_view path) const override;

 private:
  void Release();

  std::string folder_;
  int held_ = -1;  // descriptor of the locked folder, -1 while none is held
};
