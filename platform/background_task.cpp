// Work on a few threads kept for it, each piece waited for before its results
// are read.
#include "platform/background_task.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

struct BackgroundTask::State {
  std::function<void()> work;
  enum Phase { kQueued, kRunning, kDone } phase = kQueued;
  std::mutex mutex;
  std::condition_variable done;

  // Runs the work unless a thread has taken it; true when it ran here.
  bool RunIfQueued() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (phase != kQueued) return false;
      phase = kRunning;
    }
    work();
    {
      std::lock_guard<std::mutex> lock(mutex);
      phase = kDone;
      work = nullptr;
    }
    done.notify_all();
    return true;
  }
};

namespace {

// The threads, started as work comes (at most a few) and kept for the rest
// of the process: tasks still waited for while the process ends (by their
// owners' destructors) find them there. A piece waited for before a thread
// takes it runs in the waiting thread, so work that waits for other work
// never stalls.
class Workers {
 public:
  // False when no thread runs work (none could be started).
  bool Add(std::shared_ptr<BackgroundTask::State> state) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (queue_.size() >= idle_ && threads_.size() < BackgroundTask::kThreads) {
      try {
        threads_.emplace_back([this] { Serve(); });
        ++idle_;
      } catch (const std::system_error&) {
      }
    }
    if (threads_.empty()) return false;
    queue_.push_back(std::move(state));
    // Woken once the lock is let go: the thread then need not wait for it.
    lock.unlock();
    wake_.notify_one();
    return true;
  }

 private:
  void Serve() {
    // Work woken here waits for the time slice of what runs (a frame being
    // drawn) instead of taking its processor over at once.
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !queue_.empty(); });
      std::shared_ptr<BackgroundTask::State> state = std::move(queue_.front());
      queue_.pop_front();
      --idle_;
      lock.unlock();
      state->RunIfQueued();
      state.reset();
      lock.lock();
      ++idle_;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<BackgroundTask::State>> queue_;
  std::vector<std::thread> threads_;
  size_t idle_ = 0;
};

Workers& TheWorkers() {
  static Workers* const workers = new Workers;  // never destroyed, see above
  return *workers;
}

}  // namespace

BackgroundTask::BackgroundTask(std::function<void()> work) : state_(std::make_shared<State>()) {
  state_->work = std::move(work);
  if (!TheWorkers().Add(state_)) state_->RunIfQueued();
}

BackgroundTask& BackgroundTask::operator=(BackgroundTask&& other) noexcept {
  if (this != &other) {
    Wait();
    state_ = std::move(other.state_);
  }
  return *this;
}

void BackgroundTask::Wait() {
  if (!state_) return;
  if (!state_->RunIfQueued()) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->done.wait(lock, [this] { return state_->phase == State::kDone; });
  }
  state_.reset();
}

void BackgroundTask::Drop() {
  if (!state_) return;
  {
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (state_->phase == State::kQueued) {
      state_->phase = State::kDone;
      state_->work = nullptr;
    } else {
      state_->done.wait(lock, [this] { return state_->phase == State::kDone; });
    }
  }
  state_.reset();
}
