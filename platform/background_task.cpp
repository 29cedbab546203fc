// Work on a thread of its own, joined before its results are read.
#include "platform/background_task.h"

#include <system_error>

BackgroundTask::BackgroundTask(std::function<void()> work) {
  try {
    thread_ = std::thread(work);
  } catch (const std::system_error&) {
    work();
  }
}

BackgroundTask& BackgroundTask::operator=(BackgroundTask&& other) noexcept {
  if (this != &other) {
    Wait();
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void BackgroundTask::Wait() {
  if (thread_.joinable()) thread_.join();
}
