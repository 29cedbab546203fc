// Work run on a thread apart while the frames go on; whatever it wrote is
// read only after Wait(), which returns once the work is done.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class BackgroundTask {
 public:
  // The most threads kept for such work.
  static constexpr size_t kThreads = 6;

  BackgroundTask() = default;
  // Hands the work to one of a few threads kept for such work.
  explicit BackgroundTask(std::function<void()> work);
  BackgroundTask(BackgroundTask&&) noexcept = default;
  BackgroundTask& operator=(BackgroundTask&& other) noexcept;
  ~BackgroundTask() { Wait(); }

  // Returns when the work is done (doing it here if no thread has begun it);
  // from then on its writes are visible here.
  void Wait();

  // Lets the work go: work no thread has begun is never done, work begun is
  // waited for. For work whose result is no longer wanted, and which must
  // not run later on a thread that is ending.
  void Drop();

  struct State;

 private:
  std::shared_ptr<State> state_;
};
