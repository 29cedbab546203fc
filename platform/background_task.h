// Work run on a thread apart while the frames go on; whatever it wrote is
// read only after Wait(), which returns once the work is done.
#pragma once

#include <functional>
#include <memory>

class BackgroundTask {
 public:
  BackgroundTask() = default;
  // Hands the work to one of a few threads kept for such work.
  explicit BackgroundTask(std::function<void()> work);
  BackgroundTask(BackgroundTask&&) noexcept = default;
  BackgroundTask& operator=(BackgroundTask&& other) noexcept;
  ~BackgroundTask() { Wait(); }

  // Returns when the work is done (doing it here if no thread has begun it);
  // from then on its writes are visible here.
  void Wait();

  struct State;

 private:
  std::shared_ptr<State> state_;
};
