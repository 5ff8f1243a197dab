#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "app/WindowSystem.h"

class KeyboardState;
class ScriptPlayer;
class UserActions;

// The program's window system with a session around it: after the windows have delivered a
// step's events, a replayed script delivers its own there, as one more source of input; and
// the view's close is told to a recording. Everything else passes straight through.
class SessionWindows : public WindowSystem {
 public:
  explicit SessionWindows(WindowSystem& windows) : windows_(windows) {}
  ~SessionWindows() override;

  // From the next event step on, `player` presses its keys in `keys` and has `actions` do the
  // rest.
  void Replay(ScriptPlayer& player, KeyboardState& keys, UserActions& actions);
  // `listener` hears each close of the view, before the program does.
  void TellViewClose(UserActions& listener) { listener_ = &listener; }

  void ShowPanel() override { windows_.ShowPanel(); }
  void ShowView() override { windows_.ShowView(); }
  void PrintLine(const std::string& text) override { windows_.PrintLine(text); }
  void ProcessEvents() override;
  void SetViewCloseHandler(std::function<void()> handler) override;
  WindowHandle ViewHandle() override { return windows_.ViewHandle(); }
  std::string ProgramFolder() override { return windows_.ProgramFolder(); }
  std::vector<std::string> TextureFolders() override { return windows_.TextureFolders(); }
  std::string ScreenshotPath() override { return windows_.ScreenshotPath(); }
  PanelControls& Panel() override { return windows_.Panel(); }
  void ReportScreenshot(const std::string& path) override { windows_.ReportScreenshot(path); }
  void ReportProblem(const std::string& message) override { windows_.ReportProblem(message); }

 private:
  WindowSystem& windows_;
  ScriptPlayer* player_ = nullptr;
  KeyboardState* keys_ = nullptr;
  UserActions* actions_ = nullptr;
  UserActions* listener_ = nullptr;
  std::int64_t step_ = 0;
};
