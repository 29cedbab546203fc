// The music tracks' files as the game sees them: named by file name, written
// out from the embedded assets, opened by the music device and deleted at the end.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class TrackStore {
 public:
  virtual ~TrackStore() = default;
  // Takes hold of the tracks' folder for this run, letting go of one held
  // before. False when the folder cannot be trusted: then nothing is written
  // into it, found usable in it or deleted from it.
  virtual bool Hold() = 0;
  // Writes a track into the held folder; a file already there under that
  // name is kept as it is. The write may go on in the background, in the
  // order asked: the bytes must stay until it is done.
  virtual void Write(std::string_view name, std::span<const uint8_t> bytes) = 0;
  // True when the named track can be opened; a write of it still under way
  // is waited for first.
  virtual bool Usable(std::string_view name) const = 0;
  // Deletes the named tracks and their folder, unless another copy of the
  // game still holds them, and lets go of the folder; every error is ignored.
  // Writes not yet begun are never done.
  virtual void Delete(std::span<const std::string> names) = 0;
  // The file a music command's path stands for: a track's bare name is
  // found in the folder, any other path is taken as it is.
  virtual std::string Resolve(std::string_view path) const = 0;
};
