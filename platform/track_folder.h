// The track store of both platforms: real files in a folder of this user's
// own inside the temporary folder, shared by copies of the game running at once.
#pragma once

#include <deque>
#include <string>

#include "platform/background_task.h"
#include "platform/track_store.h"

// The tracks' folder inside a temporary folder ("" for no temporary folder).
std::string MusicFolderPath(const std::string& tempFolder);

// The folder is held under a shared lock while the game runs; a copy closing
// down deletes the files only when it can make its lock exclusive, so another
// copy still using them (the headless driver runs side by side) keeps them.
// Tracks are written on threads apart, several at a time in the order asked,
// each under a name of its own first and given the track's name only once
// complete, so that no copy ever opens a track part-written.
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
  // Lets every write go: one begun is finished, the others are never done.
  void DropWrites();
  // Begins the next writes asked for, keeping kWritesAhead under way.
  void BeginWrites() const;

  struct PendingWrite {
    std::string name;
    std::span<const uint8_t> bytes;
    BackgroundTask task;
    bool begun = false;
  };
  static constexpr size_t kWritesAhead = BackgroundTask::kThreads;

  std::string folder_;
  int held_ = -1;  // descriptor of the locked folder, -1 while none is held
  // Writes asked for and not yet waited for, in order. Waiting for one does
  // not change what the folder holds, so Usable may do it.
  mutable std::deque<PendingWrite> writes_;
};
