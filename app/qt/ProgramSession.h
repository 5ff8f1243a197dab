#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/qt/PanelListener.h"
#include "app/qt/WindowActions.h"
#include "app/session/FlushTimer.h"
#include "app/session/ScriptPlayer.h"
#include "app/session/SessionLog.h"
#include "app/session/SessionWindows.h"

class ViewProgram;
class ControlPanelWindow;
class KeyboardState;
class SessionFiles;
class ViewWindow;
class WindowSystem;

// The program's session as its command line asks: a recording and a trace watching the frame
// loop, a replayed script as one more source of input. With none of them the windows pass
// straight through.
//
// The record is flushed twice a second, so that a process killed outright (SIGKILL, a power
// cut) loses at most the last second of it. While one lives, EndCurrentSessionNow ends it
// from anywhere: from exit() deep in a library (the X server gone) and from a forced end after a
// stop signal.
class ProgramSession {
 public:
  // Throws SessionFileError if the record's first line cannot be written.
  ProgramSession(SessionFiles& files, WindowSystem& windows, ViewWindow& view, ControlPanelWindow& panel,
                 KeyboardState& keys);
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // What the frame loop is to be given as its window system.
  WindowSystem& Windows() { return windows_; }
  // Adds the recording and the trace to the loop's observers.
  void Observe(ViewProgram& program);
  // Ends the session once the loop is over: false with the message when a file could not be
  // written whole.
  bool End(std::string& failure);

 private:
  SessionWindows windows_;
  WindowActions actions_;
  std::optional<SessionLog> log_;
  std::optional<PanelListener> panelListener_;
  std::optional<FlushTimer> flushTimer_;
  std::optional<ScriptPlayer> player_;
};

// Ends the session that lives now, if any: safe from any thread and at any moment.
void EndCurrentSessionNow();
