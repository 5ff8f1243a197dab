#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/FrameObserver.h"
#include "app/session/UserActions.h"

// Writes a session as a script, as it runs: the keys each frame's polls read as held (as
// ranges of frames with the same keys), every "Go" with the slider's position, every "Sync"
// change, the panel's close and the view's close, numbered as the runner numbers frames.
// Each line is flushed when written; the keys still held are written when the session ends,
// however it ends (the destructor runs on a run-time error as well).
class SessionRecorder : public FrameObserver, public UserActions {
 public:
  explicit SessionRecorder(std::ostream& out);
  ~SessionRecorder() override;
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  void FrameBegins(std::int64_t frame, const KeyboardState& keys) override;
  void FrameEnds(const FrameResult& result) override { step_ = result.frame; }

  void Go(int sliderPosition) override;
  void Sync(int value) override;
  void ClosePanel() override;
  void CloseView() override;

  // Writes what is still open. Later calls add nothing.
  void Finish();
  // Whether every line so far reached the stream.
  bool Good() const;

 private:
  void Event(const std::string& what);
  void WriteHeldKeys();
  void Write(const std::string& line);

  std::ostream& out_;
  std::int64_t step_ = 0;  // the event step under way: the last frame that ended, 0 before
  std::vector<int> held_;  // the keys of the open range, which runs from heldFrom_ to heldTo_
  std::int64_t heldFrom_ = 0;
  std::int64_t heldTo_ = 0;
  bool panelClosed_ = false;
  bool finished_ = false;
};
