#include "app/ViewProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "app/WindowSystem.h"
#include "engine/Backend.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "pacing/VirtualClock.h"
#include "panel/PanelControls.h"

namespace {

using Log = std::vector<std::string>;

// An engine device that writes every call it gets into the shared log.
class RecordingBackend : public Backend {
 public:
  explicit RecordingBackend(Log& log) : log_(log) {}
  bool SelectDevice() override {
    log_.push_back("SelectDevice");
    return deviceAvailable;
  }
  void InitWindowed(WindowHandle) override { log_.push_back("InitWindowed"); }
  void ClearFrame() override { log_.push_back("ClearFrame"); }
  void Render(const Scene&, const Camera&, const TextureTable&) override {
    log_.push_back("Render");
  }
  void PresentFrame() override { log_.push_back("PresentFrame"); }
  void SaveScreenshot(const std::string& path) override { log_.push_back("SaveScreenshot " + path); }
  // Pictures are read ahead on threads of their own: their reads are kept apart from the log,
  // whose order is the main thread's.
  TextureImage LoadImage(const std::string& path) override {
    std::lock_guard<std::mutex> lock(readsMutex_);
    reads_.push_back(path);
    return TextureImage{1, 1, {0, 0, 0, 255}, {}};
  }
  std::vector<std::string> Reads() {
    std::lock_guard<std::mutex> lock(readsMutex_);
    return reads_;
  }
  KeyboardState& Keyboard() override { return keys; }

  bool deviceAvailable = true;
  KeyboardState keys;

 private:
  Log& log_;
  std::mutex readsMutex_;
  std::vector<std::string> reads_;
};

class RecordingPanel : public PanelControls {
 public:
  bool SyncTicked() override { return true; }
  void SetStatusText(const std::string& text) override { texts.push_back(text); }
  std::vector<std::string> texts;
};

// The window system as a user would drive it: a close request waits, as a real one does,
// until the program next processes its events.
class RecordingWindows : public WindowSystem {
 public:
  explicit RecordingWindows(Log& log) : log_(log) {}
  void ShowPanel() override { log_.push_back("ShowPanel"); }
  void ShowView() override { log_.push_back("ShowView"); }
  void PrintLine(const std::string& text) override {
    log_.push_back("Print " + text);
    if (onPrint) onPrint(text);
  }
  void ProcessEvents() override {
    log_.push_back("ProcessEvents");
    if (onEvents) onEvents(eventsProcessed);
    ++eventsProcessed;
    if (closePending && onClose_) {
      closePending = false;
      onClose_();
    }
  }
  void SetViewCloseHandler(std::function<void()> handler) override { onClose_ = std::move(handler); }
  WindowHandle ViewHandle() override { return this; }
  std::string ProgramFolder() override { return "progdir"; }
  std::string ScreenshotPath() override { return "shots/shot.bmp"; }
  PanelControls& Panel() override { return panel; }
  void ReportProblem(const std::string& message) override { log_.push_back("Problem " + message); }

  bool closePending = false;
  int eventsProcessed = 0;  // 0 is start-up's processing, then one per frame
  std::function<void(int)> onEvents;
  std::function<void(const std::string&)> onPrint;
  RecordingPanel panel;

 private:
  Log& log_;
  std::function<void()> onClose_;
};

class ViewProgramTest : public ::testing::Test {
 protected:
  Log log;
  RecordingBackend backend{log};
  RecordingWindows windows{log};
  VirtualClock clock{12345};
  SharedElevatorState elevatorState;

  std::size_t IndexOf(const std::string& entry) const {
    return std::size_t(std::find(log.begin(), log.end(), entry) - log.begin());
  }
  long Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
  // Ends the loop by a close request delivered in the event step of frame `frame`.
  void CloseAtFrame(int frame) {
    windows.onEvents = [this, frame](int n) {
      if (n == frame) windows.closePending = true;
    };
  }
};

TEST_F(ViewProgramTest, DeviceRefusedEndsAfterTheTitleWithoutInitialisingAnything) {
  backend.deviceAvailable = false;
  ViewProgram program(backend, windows, clock, elevatorState);
  EXPECT_EQ(program.Run(), 0);
  EXPECT_EQ(log, (Log{"ShowPanel", "ShowView", "Print Ascentor 0.3 Alpha", "SelectDevice"}));
}

TEST_F(ViewProgramTest, StartUpRunsInItsFixedOrder) {
  CloseAtFrame(1);
  ViewProgram program(backend, windows, clock, elevatorState);
  // The textures loaded when the build prints its first progress line.
  std::vector<std::string> loaded;
  windows.onPrint = [&](const std::string& text) {
    if (text != "Processing Main Floor...") return;
    for (const auto& entry : program.GetEngine()->Textures().Entries()) loaded.push_back(entry.file);
  };
  ASSERT_EQ(program.Run(), 0);

  const Log head(log.begin(), log.begin() + 6);
  EXPECT_EQ(head, (Log{"ShowPanel", "ShowView", "Print Ascentor 0.3 Alpha", "SelectDevice",
                       "ProcessEvents", "InitWindowed"}));
  // Textures load after the device is initialised, in table order, before the build prints
  // its first progress line; the frame loop starts only after the build.
  EXPECT_EQ(loaded, (std::vector<std::string>{"brick1.bmp", "LobbyFront.jpg", "windows11c.jpg",
                                              "granite.bmp", "marbl3.bmp", "marbl4.bmp",
                                              "elev1.bmp", "textur15.bmp", "text16.bmp",
                                              "text12.bmp"}));
  EXPECT_LT(IndexOf("Print Processing Floors 135 to 137"), IndexOf("ClearFrame"));
  // Their pictures are read once each, from the program's folder, read ahead or not.
  std::vector<std::string> reads = backend.Reads();
  std::sort(reads.begin(), reads.end());
  EXPECT_EQ(reads, (std::vector<std::string>{"progdir/LobbyFront.jpg", "progdir/brick1.bmp",
                                             "progdir/elev1.bmp", "progdir/granite.bmp",
                                             "progdir/marbl3.bmp", "progdir/marbl4.bmp",
                                             "progdir/text12.bmp", "progdir/text16.bmp",
                                             "progdir/textur15.bmp", "progdir/windows11c.jpg"}));
}

TEST_F(ViewProgramTest, CameraStartsInTheLobbyLookingAlongMinusZ) {
  Vector3 position;
  Vector3 forward;
  std::vector<std::string> names;
  ViewProgram* programPtr = nullptr;
  windows.onEvents = [&](int n) {
    if (n != 1) return;
    position = programPtr->GetCamera()->GetPosition();
    forward = programPtr->GetCamera()->Forward();
    for (const auto& g : programPtr->GetScene()->Groups()) names.push_back(g->Name());
    windows.closePending = true;
  };
  ViewProgram program(backend, windows, clock, elevatorState);
  programPtr = &program;
  program.Run();
  EXPECT_EQ(names, (std::vector<std::string>{"Mesh", "External", "Room", "Shafts", "Elevator1"}));
  EXPECT_FLOAT_EQ(position.X, 0.0f);
  EXPECT_FLOAT_EQ(position.Y, 10.0f);
  EXPECT_FLOAT_EQ(position.Z, 90.0f);
  EXPECT_NEAR(forward.X, 0.0f, 1e-6f);
  EXPECT_NEAR(forward.Y, 0.0f, 1e-6f);
  EXPECT_NEAR(forward.Z, -1.0f, 1e-6f);
}

TEST_F(ViewProgramTest, EscapeHeldAtTheFirstFrameEndsBeforeAnythingIsDrawn) {
  backend.keys.Press(1);
  ViewProgram program(backend, windows, clock, elevatorState);
  EXPECT_EQ(program.Run(), 0);
  EXPECT_EQ(Count("ClearFrame"), 0);
  EXPECT_EQ(Count("PresentFrame"), 0);
  EXPECT_EQ(program.GetEngine(), nullptr) << "the shutdown releases the engine";
}

// Logs where in the frame the loop calls it, and what it is given.
class LoggingObserver : public FrameObserver {
 public:
  explicit LoggingObserver(Log& log) : log_(log) {}
  void FrameBegins(std::int64_t frame, const KeyboardState& keys) override {
    log_.push_back("FrameBegins " + std::to_string(frame) + (keys.Pending(1) ? " Escape" : ""));
  }
  void FrameEnds(const FrameResult& r) override {
    log_.push_back("FrameEnds " + std::to_string(r.frame));
    reports.push_back(r.report);
  }
  std::vector<std::string> reports;

 private:
  Log& log_;
};

TEST_F(ViewProgramTest, ObserversAreCalledBeforeTheExitTestAndBeforeTheEventStep) {
  LoggingObserver observer(log);
  windows.onEvents = [&](int n) {
    if (n == 2) backend.keys.Press(1);  // Escape, seen by frame 3's exit test
  };
  ViewProgram program(backend, windows, clock, elevatorState);
  program.AddObserver(observer);
  ASSERT_EQ(program.Run(), 0);
  const auto at = [&](const std::string& entry) { return IndexOf(entry); };
  EXPECT_LT(at("FrameBegins 1"), at("ClearFrame"));
  EXPECT_EQ(Count("FrameBegins 3 Escape"), 1);
  EXPECT_EQ(Count("FrameEnds 3"), 0) << "frame 3 is left at its exit test";
  // Each frame's end comes after its present and right before its event step.
  for (int frame : {1, 2}) {
    const std::size_t end = at("FrameEnds " + std::to_string(frame));
    ASSERT_LT(end + 1, log.size());
    EXPECT_EQ(log[end - 1], "PresentFrame");
    EXPECT_EQ(log[end + 1], "ProcessEvents");
  }
  // The report an observer is given is the one the panel was given.
  EXPECT_EQ(observer.reports, windows.panel.texts);
}

TEST_F(ViewProgramTest, EachFrameRunsItsStepsInOrder) {
  // F1 held: the screenshot comes between the clear and the render.
  backend.keys.Press(59);
  CloseAtFrame(3);
  ViewProgram program(backend, windows, clock, elevatorState);
  program.Run();
  const std::size_t first = IndexOf("ClearFrame");
  const Log frame(log.begin() + long(first), log.begin() + long(first) + 5);
  EXPECT_EQ(frame, (Log{"ClearFrame", "SaveScreenshot shots/shot.bmp", "Render", "PresentFrame",
                        "ProcessEvents"}));
  EXPECT_EQ(windows.panel.texts.size(), 3u) << "one status report a frame";
}

TEST_F(ViewProgramTest, CloseRequestEndsTheLoopAfterThatFramesEventsWithNoFurtherFrame) {
  CloseAtFrame(5);
  ViewProgram program(backend, windows, clock, elevatorState);
  EXPECT_EQ(program.Run(), 0);
  EXPECT_EQ(Count("PresentFrame"), 5);
  EXPECT_EQ(log.back(), "ProcessEvents");
}

TEST_F(ViewProgramTest, CloseRequestedBeforeTheDeviceIsReadyIsServedBeforeTheFirstFrame) {
  // Closed while the windows first appear: start-up's one event processing delivers it.
  windows.onPrint = [this](const std::string& text) {
    if (text == "Ascentor 0.3 Alpha") windows.closePending = true;
  };
  ViewProgram program(backend, windows, clock, elevatorState);
  program.Run();
  EXPECT_EQ(Count("PresentFrame"), 0);
}

TEST_F(ViewProgramTest, CloseRequestedDuringTheBuildEndsTheProgramAfterOneFrame) {
  windows.onPrint = [this](const std::string& text) {
    if (text == "Processing Floors 40 to 79") windows.closePending = true;
  };
  CloseAtFrame(50);  // a backstop, so a lost request cannot keep the test running
  ViewProgram program(backend, windows, clock, elevatorState);
  program.Run();
  EXPECT_EQ(Count("PresentFrame"), 1);
}

TEST_F(ViewProgramTest, FramesArePacedAtSixtyPerSecond) {
  CloseAtFrame(61);
  ViewProgram program(backend, windows, clock, elevatorState);
  const auto start = static_cast<std::uint32_t>(clock.GetTickCount());
  program.Run();
  // The first frame waits for nothing; each of the next 60 waits 17 ms, in 5 ms sleeps.
  const auto elapsed = static_cast<std::uint32_t>(clock.GetTickCount()) - start;
  EXPECT_EQ(elapsed, 60u * 20u);
}

}  // namespace
