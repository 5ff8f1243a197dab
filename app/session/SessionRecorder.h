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
//
// What has been written is always a script that replays the session so far: a range of held
// keys is written when the keys change, and CloseOpenRange writes the part of a range that is
// still open, which goes on in a line of its own (the player holds a key through ranges that
// follow each other).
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

  // Writes the frames of the range still open up to the last one that ended; the range goes on.
  void CloseOpenRange();
  // Writes what is still open. Later calls add nothing.
  void Finish();
  // As Finish, for a session that the program ends itself (a stop, a failure): unless the
  // user already ended it (Escape held, the view closed), the record closes the view after the
  // last frame that ended, so that it replays to exactly those frames and ends there.
  void EndHere();
  // Whether every line so far reached the stream.
  bool Good() const;

 private:
  void Event(const std::string& what);
  void WriteHeldKeys();
  void WriteRange(std::int64_t from, std::int64_t to);
  void Write(const std::string& line);

  std::ostream& out_;
  std::int64_t step_ = 0;  // the event step under way: the last frame that ended, 0 before
  // The keys of the open range, held from its first frame to heldTo_; heldFrom_ is the first
  // frame of it not yet written (past heldTo_ when all of it is).
  std::vector<int> held_;
  std::int64_t heldFrom_ = 0;
  std::int64_t heldTo_ = 0;
  bool panelClosed_ = false;
  bool ended_ = false;  // by Escape or by the view's close
  bool finished_ = false;
};
