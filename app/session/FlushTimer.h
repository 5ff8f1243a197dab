#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Calls a function on a thread of its own every `interval`, from its making until its end, so
// that what it flushes goes out on time even while the caller's thread is held up.
class FlushTimer {
 public:
  FlushTimer(std::chrono::milliseconds interval, std::function<void()> flush);
  ~FlushTimer();  // waits for a call under way
  FlushTimer(const FlushTimer&) = delete;
  FlushTimer& operator=(const FlushTimer&) = delete;

 private:
  void Run();

  const std::chrono::milliseconds interval_;
  const std::function<void()> flush_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};
