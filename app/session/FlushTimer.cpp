#include "app/session/FlushTimer.h"

FlushTimer::FlushTimer(std::chrono::milliseconds interval, std::function<void()> flush)
    : interval_(interval), flush_(std::move(flush)), thread_([this] { Run(); }) {}

FlushTimer::~FlushTimer() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void FlushTimer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  auto next = std::chrono::steady_clock::now() + interval_;
  while (!wake_.wait_until(lock, next, [this] { return stopping_; })) {
    lock.unlock();
    flush_();
    lock.lock();
    next += interval_;
    // After a long stall, the next call comes an interval after this one, not at once again.
    const auto now = std::chrono::steady_clock::now();
    if (next < now) next = now + interval_;
  }
}
