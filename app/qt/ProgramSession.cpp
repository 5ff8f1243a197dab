/*
 * Turns the session files' requests into optional parts: a record or a trace creates the log and
 * its flush timer, a record also has panel actions and the view's close told to the log, and a
 * script is replayed through the windows.
 */
#include "app/qt/ProgramSession.h"

#include <atomic>
#include <chrono>

#include "app/ViewProgram.h"
#include "app/session/SessionFiles.h"

namespace {
constexpr std::chrono::milliseconds kFlushInterval{500};

// Points into the living session's log_, or is null; the destructor clears it before log_ is
// destroyed.
std::atomic<SessionLog*> currentLog{nullptr};
}  // namespace

void EndCurrentSessionNow() {
  if (SessionLog* log = currentLog.load()) log->EndNow();
}

ProgramSession::ProgramSession(SessionFiles& files, WindowSystem& windows, ViewWindow& view,
                               ControlPanelWindow& panel, KeyboardState& keys)
    : windows_(windows), actions_(view, panel) {
  if (files.Record() || files.Trace()) {
    log_.emplace(files);
    currentLog.store(&*log_);
    if (log_->Recording()) {
      panelListener_.emplace(panel, *log_);
      windows_.TellViewClose(*log_);
    }
    flushTimer_.emplace(kFlushInterval, [this] { log_->Flush(); });
  }
  if (std::optional<Script> script = files.TakeReplay()) {
    player_.emplace(std::move(*script));
    windows_.Replay(*player_, keys, actions_);
  }
}

ProgramSession::~ProgramSession() {
  // The listener and the timer both refer to log_, so they go before it is ended.
  panelListener_.reset();
  flushTimer_.reset();
  if (log_) log_->EndNow();
  currentLog.store(nullptr);
}

void ProgramSession::Observe(ViewProgram& program) {
  if (log_) program.AddObserver(*log_);
}

bool ProgramSession::End(std::string& failure) {
  flushTimer_.reset();
  return !log_ || log_->End(failure);
}
