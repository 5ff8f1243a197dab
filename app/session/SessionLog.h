#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/FrameObserver.h"
#include "app/session/FrameTrace.h"
#include "app/session/SessionRecorder.h"
#include "app/session/UserActions.h"

class SessionFiles;
class OutputFileStream;

// A record or trace that could not be written: the message names the file and gives the
// system's reason. It ends the run.
class SessionFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's record and trace together, as one watcher of the frame loop and one listener
// to the windows. Both are written under one lock, so that another thread can end the session
// at any moment (a forced end after a stop signal, a library that calls exit()) and leave a
// record that replays to exactly the frames the trace holds.
//
// The first write that fails ends the run: the next frame point throws SessionFileError, and
// End reports it. A failure seen in a window's event is kept for the frame loop, since nothing
// may be thrown through the window system.
class SessionLog : public FrameObserver, public UserActions {
 public:
  // Writes the record's first line; throws SessionFileError if it cannot.
  explicit SessionLog(SessionFiles& files);
  ~SessionLog() override;
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  bool Recording() const { return recorder_.has_value(); }

  void FrameBegins(std::int64_t frame, const KeyboardState& keys) override;
  void FrameEnds(const FrameResult& result) override;

  void Go(int sliderPosition) override;
  void Sync(int value) override;
  void ClosePanel() override;
  void CloseView() override;

  // Writes the record's open range of keys so far and has both files reach the disk: called
  // at least once a second, from any thread. A failure is kept for the frame loop.
  void Flush();
  // Ends the session on the loop's own thread, once the loop is over or a failure ended it:
  // the record's last lines, then the files to the disk. False with the first failure's message
  // if anything could not be written.
  bool End(std::string& failure);
  // Ends the session from any thread, at any moment, as End does, but without waiting long
  // for a writer that is stuck. Nothing is written after it.
  void EndNow();

 private:
  void Check();  // throws the kept failure
  void Keep(const std::string& failure);
  void KeepStreamFailures();
  void Finish();
  bool SyncToDisk();

  std::recursive_mutex mutex_;
  OutputFileStream* recordFile_ = nullptr;
  OutputFileStream* traceFile_ = nullptr;
  std::optional<SessionRecorder> recorder_;
  std::optional<FrameTrace> trace_;
  std::string failure_;
  bool ended_ = false;
};
