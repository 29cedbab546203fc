// Work run on a thread of its own while the frames go on; whatever it wrote
// is read only after Wait(), which joins the thread.
#pragma once

#include <functional>
#include <thread>

class BackgroundTask {
 public:
  BackgroundTask() = default;
  // Starts the work at once; where no thread can be started it runs here.
  explicit BackgroundTask(std::function<void()> work);
  BackgroundTask(BackgroundTask&&) noexcept = default;
  BackgroundTask& operator=(BackgroundTask&& other) noexcept;
  ~BackgroundTask() { Wait(); }

  // Returns when the work is done; from then on its writes are visible here.
  void Wait();

 private:
  std::thread thread_;
};
