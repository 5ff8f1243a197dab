/*
 * Turns per-frame key states and user actions into script lines. FrameBegins keeps one open range
 * of frames with equal keys; a change of keys, an action or Finish closes it through
 * WriteHeldKeys. Actions are stamped with step_, the last frame that ended, and pass through
 * Event, which writes the open range first. Once Finish has run, nothing more is written.
 */
#include "app/session/SessionRecorder.h"

#include <ostream>

#include "app/session/ScriptKeys.h"
#include "engine/KeyboardState.h"

SessionRecorder::SessionRecorder(std::ostream& out) : out_(out) {
  Write("# An Ascentor session. Replay it with: ascentor-sim run FILE, or ascentor --replay FILE");
}

SessionRecorder::~SessionRecorder() { Finish(); }

void SessionRecorder::FrameBegins(std::int64_t frame, const KeyboardState& keys) {
  std::vector<int> held;
  for (const NamedKey& key : kNamedKeys)
    if (keys.Pending(key.code)) held.push_back(key.code);
  // The range grows only over consecutive frames: one key held in frames 5, 6 and 7 gives a single
  // line starting "5-7 keys", while a gap starts a new range.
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

void SessionRecorder::CloseView() { Event("close-view"); }

void SessionRecorder::Finish() {
  if (finished_) return;
  // Must come before finished_ is set, because WriteHeldKeys drops the range unwritten after that.
  WriteHeldKeys();
  finished_ = true;
}

bool SessionRecorder::Good() const { return static_cast<bool>(out_); }

void SessionRecorder::Event(const std::string& what) {
  if (finished_) return;
  // The keys up to this step go first, so that the lines stay in frame order.
  WriteHeldKeys();
  Write(std::to_string(step_) + " " + what);
}

void SessionRecorder::WriteHeldKeys() {
  if (finished_ || held_.empty()) {
    held_.clear();
    return;
  }
  std::string line = std::to_string(heldFrom_);
  if (heldTo_ != heldFrom_) line += "-" + std::to_string(heldTo_);
  line += " keys ";
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (i > 0) line += ',';
    line += KeyText(held_[i]);
  }
  Write(line);
  held_.clear();
}

void SessionRecorder::Write(const std::string& line) {
  out_ << line << '\n';
  out_.flush();
}
