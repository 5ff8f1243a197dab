#include "app/session/SessionRecorder.h"

#include <algorithm>
#include <ostream>

#include "app/session/ScriptKeys.h"
#include "engine/KeyboardState.h"

namespace {
constexpr int kEscapeCode = 1;
}  // namespace

SessionRecorder::SessionRecorder(std::ostream& out) : out_(out) {
  Write("# An Ascentor session. Replay it with: ascentor-sim run FILE, or ascentor --replay FILE");
}

SessionRecorder::~SessionRecorder() { Finish(); }

void SessionRecorder::FrameBegins(std::int64_t frame, const KeyboardState& keys) {
  std::vector<int> held;
  for (const NamedKey& key : kNamedKeys)
    if (keys.Pending(key.code)) held.push_back(key.code);
  // The exit test sees Escape: the session ends in this frame.
  if (!finished_ && keys.Pending(kEscapeCode)) ended_ = true;
  if (!held_.empty() && held == held_ && heldTo_ == frame - 1) {
    heldTo_ = frame;
    return;
  }
  WriteHeldKeys();
  held_ = std::move(held);
  heldFrom_ = heldTo_ = frame;
}

void SessionRecorder::Go(int sliderPosition) { Event("go " + std::to_string(sliderPosition)); }

void SessionRecorder::Sync(int value) {
  // A closed panel's controls go back to their settings at start; nobody set them.
  if (!panelClosed_) Event(value == 1 ? "sync 1" : "sync 0");
}

void SessionRecorder::ClosePanel() {
  if (panelClosed_) return;
  Event("close-panel");
  panelClosed_ = true;
}

void SessionRecorder::CloseView() {
  Event("close-view");
  ended_ = true;
}

void SessionRecorder::CloseOpenRange() {
  // Only frames that have ended: a frame under way may still end the session before it ends
  // (EndHere closes the view after the last frame that ended), and no line may come before one
  // already written.
  const std::int64_t to = std::min(heldTo_, step_);
  if (finished_ || held_.empty() || heldFrom_ > to) return;
  WriteRange(heldFrom_, to);
  heldFrom_ = to + 1;
}

void SessionRecorder::Finish() {
  if (finished_) return;
  // Must come before finished_ is set, because WriteHeldKeys drops the range unwritten after that.
  WriteHeldKeys();
  finished_ = true;
}

void SessionRecorder::EndHere() {
  if (finished_) return;
  if (!ended_) {
    // Frames polled after the last one that ended see nothing but the close.
    if (!held_.empty()) heldTo_ = std::min(heldTo_, step_);
    WriteHeldKeys();
    Write(std::to_string(step_) + " close-view");
    ended_ = true;
  }
  Finish();
}

bool SessionRecorder::Good() const { return static_cast<bool>(out_); }

void SessionRecorder::Event(const std::string& what) {
  if (finished_) return;
  // The keys up to this step go first, so that the lines stay in frame order.
  WriteHeldKeys();
  Write(std::to_string(step_) + " " + what);
}

void SessionRecorder::WriteHeldKeys() {
  if (!finished_ && !held_.empty() && heldFrom_ <= heldTo_) WriteRange(heldFrom_, heldTo_);
  held_.clear();
}

void SessionRecorder::WriteRange(std::int64_t from, std::int64_t to) {
  std::string line = std::to_string(from);
  if (to != from) line += "-" + std::to_string(to);
  line += " keys ";
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (i > 0) line += ',';
    line += KeyText(held_[i]);
  }
  Write(line);
}

void SessionRecorder::Write(const std::string& line) {
  out_ << line << '\n';
  out_.flush();
}
