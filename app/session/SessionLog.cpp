#include "app/session/SessionLog.h"

#include <chrono>
#include <thread>

#include "app/session/OutputFileStream.h"
#include "app/session/SessionFiles.h"

namespace {
// How long EndNow waits for a write under way on another thread.
constexpr std::chrono::milliseconds kEndWait{300};
}  // namespace

SessionLog::SessionLog(SessionFiles& files)
    : recordFile_(files.Record()), traceFile_(files.Trace()) {
  if (recordFile_) recorder_.emplace(*recordFile_);
  if (traceFile_) trace_.emplace(*traceFile_);
  KeepStreamFailures();
  Check();
}

SessionLog::~SessionLog() { EndNow(); }

void SessionLog::FrameBegins(std::int64_t frame, const KeyboardState& keys) {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  Check();
  if (ended_) return;
  if (recorder_) recorder_->FrameBegins(frame, keys);
  KeepStreamFailures();
  Check();
}

void SessionLog::FrameEnds(const FrameResult& result) {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  Check();
  if (ended_) return;
  // The trace's line first: a record that ends after this frame then has a trace that holds it.
  if (trace_) trace_->FrameEnds(result);
  KeepStreamFailures();
  Check();
  if (recorder_) recorder_->FrameEnds(result);
}

void SessionLog::Go(int sliderPosition) {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (ended_ || !recorder_) return;
  recorder_->Go(sliderPosition);
  KeepStreamFailures();
}

void SessionLog::Sync(int value) {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (ended_ || !recorder_) return;
  recorder_->Sync(value);
  KeepStreamFailures();
}

void SessionLog::ClosePanel() {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (ended_ || !recorder_) return;
  recorder_->ClosePanel();
  KeepStreamFailures();
}

void SessionLog::CloseView() {
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (ended_ || !recorder_) return;
  recorder_->CloseView();
  KeepStreamFailures();
}

void SessionLog::Flush() {
  {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (ended_) return;
    if (recorder_) recorder_->CloseOpenRange();
    KeepStreamFailures();
  }
  // Outside the lock: a slow disk holds up this thread, not the frame loop.
  SyncToDisk();
}

bool SessionLog::End(std::string& failure) {
  {
    const std::lock_guard<std::recursive_mutex> lock(mutex_);
    Finish();
  }
  SyncToDisk();
  const std::lock_guard<std::recursive_mutex> lock(mutex_);
  failure = failure_;
  return failure_.empty();
}

void SessionLog::EndNow() {
  std::unique_lock<std::recursive_mutex> lock(mutex_, std::defer_lock);
  // A writer stuck for longer (a pipe nobody reads) would keep the lock for ever. Polled: a
  // timed wait on the lock is what thread checkers cannot follow.
  const auto giveUp = std::chrono::steady_clock::now() + kEndWait;
  while (!lock.try_lock()) {
    if (std::chrono::steady_clock::now() >= giveUp) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const bool wasEnded = ended_;
  Finish();
  lock.unlock();
  if (!wasEnded) SyncToDisk();
}

void SessionLog::Finish() {
  if (ended_) return;
  ended_ = true;
  // A failed trace still leaves a whole record: it ends after the last frame traced.
  if (recorder_ && recordFile_->Failure().empty()) recorder_->EndHere();
  KeepStreamFailures();
}

bool SessionLog::SyncToDisk() {
  for (OutputFileStream* file : {recordFile_, traceFile_}) {
    if (!file) continue;
    {
      const std::lock_guard<std::recursive_mutex> lock(mutex_);
      if (!file->Failure().empty()) continue;
    }
    std::string failure;
    if (!file->SyncToDisk(failure)) {
      const std::lock_guard<std::recursive_mutex> lock(mutex_);
      Keep(failure);
      return false;
    }
  }
  return true;
}

void SessionLog::Check() {
  if (!failure_.empty()) throw SessionFileError(failure_);
}

void SessionLog::Keep(const std::string& failure) {
  if (failure_.empty()) failure_ = failure;
}

void SessionLog::KeepStreamFailures() {
  for (OutputFileStream* file : {recordFile_, traceFile_})
    if (file && !file->Failure().empty()) Keep(file->Failure());
}
