#pragma once
#include <optional>

#include "app/qt/PanelListener.h"
#include "app/qt/WindowActions.h"
#include "app/session/FrameTrace.h"
#include "app/session/ScriptPlayer.h"
#include "app/session/SessionRecorder.h"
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
class ProgramSession {
 public:
  ProgramSession(SessionFiles& files, WindowSystem& windows, ViewWindow& view, ControlPanelWindow& panel,
                 KeyboardState& keys);
  ~ProgramSession();
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  // What the frame loop is to be given as its window system.
  WindowSystem& Windows() { return windows_; }
  // Adds the recording and the trace to the loop's observers.
  void Observe(ViewProgram& program);

 private:
  SessionWindows windows_;
  WindowActions actions_;
  std::optional<SessionRecorder> recorder_;
  std::optional<PanelListener> panelListener_;
  std::optional<FrameTrace> trace_;
  std::optional<ScriptPlayer> player_;
};
