// The program's own windows, OpenGL device and frame loop, assembled as main() does, with the
// user played by xdotool on the real X display: keys and clicks reach the windows through the
// X server and Qt's event processing, never by calling the widgets. The only addition is a look
// at the panel's text after each frame's event step, which is what the user would read.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QSlider>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/ViewProgram.h"
#include "app/qt/QtWindowSystem.h"
#include "app/qt/ViewWindow.h"
#include "elevator/SharedElevatorState.h"
#include "engine/Camera.h"
#include "engine/gl/GlBackend.h"
#include "pacing/SystemTickSource.h"
#include "panel/qt/ControlPanelWindow.h"
#include "tools/sim/Simulation.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// One xdotool invocation, run beside the frame loop: the loop must keep processing events
// while xdotool waits for focus or sleeps between a key's press and release.
class Xdotool {
 public:
  void Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string name = "xdotool";
    argv.push_back(name.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    // What was preloaded into this test (the sanitizer runtime, say) is not xdotool's.
    unsetenv("LD_PRELOAD");
    ASSERT_EQ(posix_spawnp(&pid_, "xdotool", nullptr, nullptr, argv.data(), environ), 0);
  }
  // True once the run has ended; its status must be 0.
  bool Done() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == 0) return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
    pid_ = 0;
    return true;
  }
  ~Xdotool() {
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = 0;
};

// What the user sees on the panel, read back from the report's own text.
struct Report {
  float enable = NAN;
  int direction = 99;
  int floor = -999;
  float location = NAN;
};

Report ReadReport(const ControlPanelWindow& panel) {
  Report r;
  const std::string text = panel.statusBox->toPlainText().toStdString();
  if (text.empty()) return r;
  // The text box turns "\r\n" into paragraph breaks; put them back for the reader.
  std::string crlf;
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const std::array<std::string, 7> v = StatusReportValues(crlf);
  r.enable = std::stof(v[0]);
  r.direction = std::stoi(v[1]);
  r.floor = std::stoi(v[2]);
  r.location = std::stof(v[3]);
  return r;
}

// The event step of every frame hands control to `Step`, which plays the user one action at a
// time: an xdotool run, or a wait until the panel shows what the user waits for.
class PlayedWindows : public QtWindowSystem {
 public:
  PlayedWindows(ViewWindow& view, ControlPanelWindow& panel) : QtWindowSystem(view, panel) {}
  std::function<void()> Step;
  void ProcessEvents() override {
    QtWindowSystem::ProcessEvents();
    if (Step) Step();
  }
};

struct Action {
  std::string what;
  std::vector<std::string> xdotool;   // run to its end, or
  std::function<bool()> until;        // wait for it
  double timeoutSeconds = 30;
};

class Ride : public testing::Test {
 public:
  void Play(const std::function<std::vector<Action>(Ride&)>& script) {
    SharedElevatorState elevatorState;
    ViewWindow view;
    ControlPanelWindow panel(elevatorState);
    GlBackend backend;
    view.SetKeyboard(&backend.Keyboard());
    PlayedWindows windows(view, panel);
    SystemTickSource ticks;
    ViewProgram program(backend, windows, ticks, elevatorState);
    view_ = &view;
    panel_ = &panel;
    program_ = &program;
    elevatorState_ = &elevatorState;

    std::vector<Action> actions = script(*this);
    // Last of all the user leaves with Escape; the loop must then end by itself.
    actions.push_back({"Escape", {"windowfocus", "--sync", ViewId(), "keydown", "Escape",
                                  "sleep", "0.3", "keyup", "Escape"}, {}, 30});
    actions.push_back({"the program to end", {}, [] { return false; }, 30});

    std::size_t next = 0;
    bool started = false;
    Clock::time_point since;
    Xdotool tool;
    windows.Step = [&] {
      ++frames_;
      if (next >= actions.size()) return;
      Action& action = actions[next];
      if (!started) {
        started = true;
        since = Clock::now();
        if (!action.xdotool.empty()) tool.Start(action.xdotool);
      }
      report_ = ReadReport(panel);
      const bool done = action.xdotool.empty() ? action.until() : tool.Done();
      const double waited = std::chrono::duration<double>(Clock::now() - since).count();
      if (!done && waited > action.timeoutSeconds) {
        ADD_FAILURE() << "gave up after " << waited << " s waiting for " << action.what
                      << "; the panel reads:\n" << panel.statusBox->toPlainText().toStdString();
        next = actions.size();
        view.close();  // ends the loop at the next exit test
        return;
      }
      if (done) {
        ++next;
        started = false;
      }
    };
    EXPECT_EQ(program.Run(), 0);
    view.SetKeyboard(nullptr);
    // Escape ends the loop while xdotool still holds it.
    EXPECT_GE(next, actions.size() - 2) << "the loop ended before the script did";
  }

  std::string ViewId() const { return std::to_string(view_->winId()); }
  std::string PanelId() const { return std::to_string(panel_->winId()); }
  // A click at a point of the panel, in pixels from its client area's top-left.
  Action Click(const std::string& what, int x, int y) {
    return {what, {"mousemove", "--sync", "--window", PanelId(), std::to_string(x),
                   std::to_string(y), "click", "1"}, {}, 30};
  }
  Action Tap(const std::string& key) {
    return {"key " + key, {"windowfocus", "--sync", ViewId(), "keydown", key, "sleep", "0.2",
                           "keyup", key}, {}, 30};
  }
  Action Wait(const std::string& what, std::function<bool()> until, double seconds = 30) {
    return {what, {}, std::move(until), seconds};
  }
  // Frames go by: the condition holds for `count` frames in a row from now.
  Action Steady(const std::string& what, std::function<bool()> holds, long count) {
    auto first = std::make_shared<long>(-1);
    return Wait(what, [=, this] {
      if (!holds()) {
        ADD_FAILURE() << what << " stopped holding after " << frames_ - *first << " frames";
        return true;
      }
      if (*first < 0) *first = frames_;
      return frames_ - *first >= count;
    });
  }

  ViewWindow* view_ = nullptr;
  ControlPanelWindow* panel_ = nullptr;
  ViewProgram* program_ = nullptr;
  SharedElevatorState* elevatorState_ = nullptr;
  Report report_;
  long frames_ = 0;
};

TEST_F(Ride, SliderGoAndSyncTakeTheCarAndTheViewToFloorTen) {
  float cameraAtStart = NAN;
  float cameraAtEnd = NAN;
  Play([&](Ride& t) {
    std::vector<Action> a;
    a.push_back(t.Wait("the first report", [&] { return t.report_.direction == 0; }));
    a.push_back(t.Wait("the camera", [&] {
      cameraAtStart = t.program_->GetCamera()->GetPosition().Y;
      return true;
    }));
    // Focus on the slider's handle, which stands at the left end for position 1, then keys.
    a.push_back(t.Click("the slider's handle", 14, 136 + 17));
    a.push_back({"slider keys", {"key", "--delay", "60", "Home", "Right", "Right", "Right",
                                 "Right", "Right", "Right", "Right", "Right", "Right"}, {}, 30});
    a.push_back(t.Wait("the slider at 10", [&] { return t.panel_->floorSlider->value() == 10; }, 10));
    // "Sync" starts ticked: untick and tick it again by hand.
    a.push_back(t.Click("Sync", 208 + 30, 176 + 12));
    a.push_back(t.Wait("Sync unticked", [&] { return !t.panel_->SyncTicked(); }, 10));
    a.push_back(t.Click("Sync", 208 + 30, 176 + 12));
    a.push_back(t.Wait("Sync ticked", [&] { return t.panel_->SyncTicked(); }, 10));
    a.push_back(t.Click("Go", 128 + 28, 176 + 12));
    a.push_back(t.Wait("the car to leave", [&] { return t.report_.location > 0; }, 10));
    a.push_back(t.Wait("the car at rest on floor 10", [&] {
      return t.elevatorState_->GotoFloor == 0 && t.report_.direction == 0 && t.report_.enable == 0 &&
             t.report_.floor == 10;
    }));
    a.push_back(t.Steady("the car staying at rest", [&] {
      cameraAtEnd = t.program_->GetCamera()->GetPosition().Y;
      return t.report_.direction == 0 && t.report_.enable == 0 && t.report_.floor == 10;
    }, 30));
    return a;
  });
  EXPECT_NEAR(report_.location, 275.2f, 0.1f);
  EXPECT_LT(std::fabs(report_.location - 275.0f), 0.3f);
  // The view rode along: the camera rose by the car's whole travel.
  EXPECT_NEAR(cameraAtEnd - cameraAtStart, report_.location, 0.01f);
}

TEST_F(Ride, KeyOneRunsTheCarUpAndKeyTwoBrakesItToAStop) {
  float stoppedAt = NAN;
  float lastSpeed = NAN;
  bool braking = false;
  Play([&](Ride& t) {
    std::vector<Action> a;
    a.push_back(t.Wait("the first report", [&] { return t.report_.direction == 0; }));
    a.push_back(t.Tap("1"));
    a.push_back(t.Wait("the car running upward", [&] {
      lastSpeed = t.report_.enable;
      return t.elevatorState_->GotoFloor == 0 && t.report_.direction == 1 && t.report_.enable >= 5 &&
             t.report_.location > 0;
    }, 10));
    a.push_back(t.Tap("2"));
    // Key 2 reaches the program some frames after it is sent, on a busy machine many; from the
    // frame that turns the direction on, the speed only falls, until the car stands.
    a.push_back(t.Wait("the car stopped", [&] {
      if (braking) {
        EXPECT_LE(t.report_.enable, lastSpeed);
      }
      braking = braking || t.report_.direction == -1;
      lastSpeed = t.report_.enable;
      if (t.report_.direction != 0 || t.report_.enable != 0) return false;
      stoppedAt = t.report_.location;
      return true;
    }, 10));
    a.push_back(t.Steady("the car staying put", [&] {
      return t.report_.direction == 0 && t.report_.enable == 0 &&
             t.report_.location == stoppedAt && t.elevatorState_->GotoFloor == 0;
    }, 30));
    return a;
  });
  EXPECT_GT(stoppedAt, 0.0f);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
