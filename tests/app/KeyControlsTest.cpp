#include "app/KeyControls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ScreenshotReports.h"
#include "app/WindowSystem.h"
#include "elevator/MoveCar.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/InputDevice.h"
#include "engine/MeshGroup.h"
#include "engine/BmpWriter.h"
#include "engine/ScreenshotError.h"
#include "engine/headless/HeadlessBackend.h"
#include "panel/PanelControls.h"

namespace {

// Sync always reads as ticked, which is what makes the camera travel with the car in the Home
// test.
class FakePanel : public PanelControls {
 public:
  bool SyncTicked() override { return true; }
  void SetStatusText(const std::string&) override {}
};

class FakeWindows : public WindowSystem {
 public:
  void ShowPanel() override {}
  void ShowView() override {}
  void PrintLine(const std::string&) override {}
  void ProcessEvents() override {}
  void SetViewCloseHandler(std::function<void()>) override {}
  WindowHandle ViewHandle() override { return nullptr; }
  std::string ProgramFolder() override { return "."; }
  std::string ScreenshotPath() override { return screenshotPath; }
  PanelControls& Panel() override { return panel; }
  void ReportProblem(const std::string& message) override { problems.push_back(message); }
  void ReportScreenshot(const std::string& path) override { told.push_back(path); }
  FakePanel panel;
  std::vector<std::string> told;
  std::string screenshotPath = "shot.bmp";
  std::vector<std::string> problems;
};

// A disk that refuses the screenshot while it is full.
class FullDiskBackend : public HeadlessBackend {
 public:
  void SaveScreenshot(const std::string& path) override {
    // Path and reason both go into the message, so changing the reason in mid-test produces a
    // different problem text.
    if (full) throw ScreenshotError("cannot write " + path + ": " + reason);
    HeadlessBackend::SaveScreenshot(path);
  }
  bool full = true;
  std::string reason = "No space left on device";
};

// Writes real files, a picture of one pixel whose colour counts the screenshots taken.
class PictureBackend : public HeadlessBackend {
 public:
  void SaveScreenshot(const std::string& path) override {
    // The count goes up before the picture is made, so the first file holds Picture(1), bytes 1,
    // 2, 3, and the second Picture(2), bytes 2, 4, 6.
    WriteBmp24(path, 1, 1, Picture(++taken).data());
  }
  static std::vector<std::uint8_t> Picture(int n) {
    return {std::uint8_t(n), std::uint8_t(2 * n), std::uint8_t(3 * n)};
  }
  int taken = 0;
};

class Keys : public testing::Test {
 protected:
  // Without a backend from a derived fixture, the fixture uses its own.
  explicit Keys(HeadlessBackend* backend = nullptr)
      : backend_(backend ? *backend : own_), engine(backend_), camera(engine), input(engine) {
    // Camera and target share X and height, so yaw and pitch start at 0, the values the
    // opposite-key test compares with.
    camera.SetPosition(0.0f, 10.0f, 90.0f);
    camera.LookAt(0.0f, 10.0f, -90.0f);
  }
  void Hold(std::initializer_list<int> codes) {
    for (int code : codes) backend_.Keyboard().Press(code);
  }
  // The same screenshotProblem goes into each frame, so what it remembers of a failure carries
  // over to the next.
  void Frame() { HandleKeys(input, camera, engine, car, windows, screenshotProblem); }

  HeadlessBackend own_;
  HeadlessBackend& backend_;
  Engine engine;
  Camera camera;
  InputDevice input;
  CarState car;
  FakeWindows windows;
  ScreenshotReports screenshotProblem;
};

struct Pair {
  int key;
  int opposite;
  const char* name;
};

class OppositeKeys : public Keys, public testing::WithParamInterface<Pair> {};

TEST_P(OppositeKeys, CancelEachOther) {
  const Vector3 start = camera.GetPosition();
  Hold({GetParam().key});
  Frame();
  // Guards against a false pass: two keys that did nothing would also seem to cancel each other.
  const bool moved = camera.GetPosition().Y != start.Y || camera.GetPosition().Z != start.Z ||
                     camera.Yaw() != 0.0 || camera.Pitch() != 0.0;
  EXPECT_TRUE(moved) << "the key alone does nothing";

  // The first key has moved the camera, so the starting pose is restored before both keys are
  // tried together.
  camera.SetPosition(start.X, start.Y, start.Z);
  camera.LookAt(0.0f, 10.0f, -90.0f);
  Hold({GetParam().opposite});  // both held now
  Frame();
  EXPECT_FLOAT_EQ(camera.GetPosition().X, start.X);
  EXPECT_FLOAT_EQ(camera.GetPosition().Y, start.Y);
  EXPECT_FLOAT_EQ(camera.GetPosition().Z, start.Z);
  EXPECT_DOUBLE_EQ(camera.Yaw(), 0.0);
  EXPECT_DOUBLE_EQ(camera.Pitch(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Table, OppositeKeys,
                         testing::Values(Pair{200, 208, "UpAndDown"},
                                         Pair{205, 203, "RightAndLeft"},
                                         Pair{201, 209, "PageUpAndPageDown"},
                                         Pair{199, 207, "HomeAndEnd"}),
                         [](const testing::TestParamInfo<Pair>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(Keys, DirectionKeysSetTheDirectionAndTwoWins) {
  Hold({2});
  Frame();
  EXPECT_EQ(car.ElevatorDirection, 1);
  // Code 2 is still down from the first Hold, so both direction keys act in this frame.
  Hold({3});
  Frame();
  EXPECT_EQ(car.ElevatorDirection, -1);  // 2 is tested after 1
  backend_.Keyboard().ReleaseAll();
  Frame();
  EXPECT_EQ(car.ElevatorDirection, -1);  // stays after the release
}

TEST_F(Keys, HomeWithSyncRisesOnePlusTheCarsMove) {
  MeshGroup carGroup("Elevator1");
  CarMover mover(carGroup, camera, windows.panel);
  Hold({199});
  Frame();
  mover.MoveCar(2.95f);  // the motion stage of the same frame
  // Home adds 1 and the synced car carries the camera another 2.95, while the car itself moves
  // only 2.95. Exact equality relies on adding in the same order as the code under test: 10 + 1,
  // then 2.95.
  EXPECT_EQ(camera.GetPosition().Y, 10.0f + 1.0f + 2.95f);
  EXPECT_EQ(carGroup.GetPosition().Y, 2.95f);
}

TEST_F(Keys, F1WritesAScreenshotEveryFrameItIsHeld) {
  Hold({59});
  Frame();
  Frame();
  EXPECT_EQ(backend_.Screenshots(), (std::vector<std::string>{"shot.bmp", "shot.bmp"}));
  EXPECT_TRUE(windows.problems.empty());
}

// Held, F1 writes in every frame, but where the picture went is told once a press: three frames
// held tell it once, a release and a new press of two frames once more.
TEST_F(Keys, F1TellsWhereThePictureWentOncePerPress) {
  windows.screenshotPath = "pictures/shot.bmp";
  Hold({59});
  for (int frame = 0; frame < 3; ++frame) Frame();
  EXPECT_EQ(windows.told, (std::vector<std::string>{"pictures/shot.bmp"}));
  backend_.Keyboard().Release(59);
  Frame();
  Frame();
  Hold({59});
  Frame();
  Frame();
  EXPECT_EQ(windows.told, (std::vector<std::string>{"pictures/shot.bmp", "pictures/shot.bmp"}));
  EXPECT_EQ(backend_.Screenshots().size(), 5u);
}

// Base classes are made in order: the backend exists before the engine that Keys makes on it.
struct FullDisk {
  FullDiskBackend failing_;
};

class FailingScreenshot : private FullDisk, public Keys {
 protected:
  FailingScreenshot() : Keys(&failing_) {}
  using FullDisk::failing_;
};

TEST_F(FailingScreenshot, IsReportedAndTheProgramGoesOn) {
  Hold({59, 2});
  // The backend's ScreenshotError has to be caught inside HandleKeys and turned into a reported
  // problem.
  EXPECT_NO_THROW(Frame());
  ASSERT_EQ(windows.problems.size(), 1u);
  EXPECT_NE(windows.problems[0].find("shot.bmp"), std::string::npos);
  EXPECT_EQ(car.ElevatorDirection, 1);  // the keys before F1 still acted
}

// F1 held against a full disk: one line, not one a frame; again after a screenshot has been
// written in between; and at once for a failure of another kind.
TEST_F(FailingScreenshot, ARepeatedFailureIsReportedOnceUntilTheNextSuccess) {
  Hold({59});
  // Sixty failures with one text give a single report; the new reason below brings the total to 2,
  // however many frames repeat it.
  for (int frame = 0; frame < 60; ++frame) Frame();
  EXPECT_EQ(windows.problems.size(), 1u);
  failing_.reason = "Permission denied";
  Frame();
  Frame();
  EXPECT_EQ(windows.problems.size(), 2u);
  failing_.full = false;
  Frame();
  // The failing backend passes a call on to the headless one only when the disk is not full, so
  // just the one success is listed.
  EXPECT_EQ(failing_.Screenshots().size(), 1u);
  failing_.full = true;
  Frame();
  Frame();
  ASSERT_EQ(windows.problems.size(), 3u);
  // The texts are identical, so it was the success in between, not a new message, that allowed the
  // third report.
  EXPECT_EQ(windows.problems[2], windows.problems[1]);
}

// A press whose first frames fail tells where the picture went once it is written, and a
// failed frame is not told as written.
TEST_F(FailingScreenshot, APressIsToldWhenItsPictureIsFirstWritten) {
  Hold({59});
  Frame();
  Frame();
  EXPECT_TRUE(windows.told.empty());
  failing_.full = false;
  Frame();
  Frame();
  EXPECT_EQ(windows.told, (std::vector<std::string>{"shot.bmp"}));
  failing_.full = true;  // within the same press: a failure, then written again
  Frame();
  failing_.full = false;
  Frame();
  EXPECT_EQ(windows.told.size(), 2u);
}

struct Pictures {
  PictureBackend pictures_;
};

class RealScreenshots : private Pictures, public Keys {
 protected:
  RealScreenshots() : Keys(&pictures_) {
    windows.screenshotPath = ::testing::TempDir() + "key_controls_shot.bmp";
    // Removes any leftover file, so the first press creates the picture and the second has to
    // replace it.
    std::remove(windows.screenshotPath.c_str());
  }
  ~RealScreenshots() override { std::remove(windows.screenshotPath.c_str()); }
  using Pictures::pictures_;
};

// On Windows too, where the C run-time's rename refuses an existing target.
TEST_F(RealScreenshots, F1PressedTwiceLeavesTheSecondPictureInPlace) {
  Hold({59});
  Frame();
  backend_.Keyboard().ReleaseAll();
  Frame();
  Hold({59});
  Frame();
  // front() is evaluated only when the check fails, and then the list has an entry.
  EXPECT_TRUE(windows.problems.empty()) << windows.problems.front();
  ASSERT_EQ(pictures_.taken, 2);
  std::ifstream in(windows.screenshotPath, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  // Comparing the whole file shows that the second picture replaced the first and was not appended
  // to it.
  EXPECT_EQ(bytes, EncodeBmp24(1, 1, PictureBackend::Picture(2).data()));
}

}  // namespace
