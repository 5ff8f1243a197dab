#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/ImagePrefetch.h"
#include "engine/KeyboardState.h"
#include "engine/MeshGroup.h"
#include "engine/RuntimeError.h"
#include "engine/TextureTable.h"
#include "engine/headless/HeadlessBackend.h"

namespace {

void ExpectNear(const Vector3& v, double x, double y, double z) {
  EXPECT_NEAR(v.X, x, 1e-6);
  EXPECT_NEAR(v.Y, y, 1e-6);
  EXPECT_NEAR(v.Z, z, 1e-6);
}

TEST(Camera, LookAtAimsForwardAndUpStaysPerpendicular) {
  Camera camera;
  camera.SetPosition(0, 10, 90);
  camera.LookAt(0, 10, -90);  // the start pose: straight along -Z
  ExpectNear(camera.Forward(), 0, 0, -1);
  ExpectNear(camera.Up(), 0, 1, 0);
  camera.LookAt(10, 20, 90);  // up 45 degrees toward +X
  const Vector3 f = camera.Forward(), u = camera.Up();
  ExpectNear(f, std::sqrt(0.5), std::sqrt(0.5), 0);
  EXPECT_NEAR(f.X * u.X + f.Y * u.Y + f.Z * u.Z, 0.0, 1e-6);
  EXPECT_GT(u.Y, 0.0f);
}

TEST(Camera, TurnTiltAndMoveRelative) {
  Camera camera;
  camera.SetPosition(0, 0, 0);
  camera.LookAt(0, 0, -1);
  const double quarter = std::acos(-1.0) / 2;
  camera.Turn(float(quarter));  // positive turns right: toward +X
  ExpectNear(camera.Forward(), 1, 0, 0);
  camera.MoveRelative(2, 3, 0, 0);
  ExpectNear(camera.GetPosition(), 2, 3, 0);
  camera.Tilt(float(quarter));  // positive tilts down
  ExpectNear(camera.Forward(), 0, -1, 0);
  // Rising with no forward step moves along world Y only, even when looking down.
  camera.MoveRelative(0, 5, 0, 0);
  ExpectNear(camera.GetPosition(), 2, 8, 0);
}

TEST(KeyboardState, QuickTapIsSeenOnceAndReleaseAllClearsEverything) {
  KeyboardState keys;
  keys.Press(30);
  keys.Release(30);
  EXPECT_TRUE(keys.Poll(30));   // pressed and released between polls: still seen
  EXPECT_FALSE(keys.Poll(30));  // but only once
  keys.Press(200);
  keys.Press(1);
  EXPECT_TRUE(keys.Poll(200));
  EXPECT_TRUE(keys.Poll(200));  // held: seen every poll
  keys.Press(57);
  keys.ReleaseAll();
  for (int code : {1, 57, 200}) EXPECT_FALSE(keys.Poll(code)) << code;
  // Codes outside the table are ignored, not a crash.
  keys.Press(-1);
  keys.Press(KeyboardState::kCodes);
  EXPECT_FALSE(keys.Poll(-1));
  EXPECT_FALSE(keys.Poll(KeyboardState::kCodes));
}

TEST(TextureTable, IdsInLoadOrderReloadKeepsTheId) {
  TextureTable table;
  EXPECT_EQ(table.Find("Brick"), 0);
  EXPECT_EQ(table.Add("Brick", "brick1.bmp", TextureImage{1, 1, {1, 2, 3, 4}, {}}), 1);
  EXPECT_EQ(table.Add("Granite", "granite.bmp", TextureImage{}), 2);
  EXPECT_EQ(table.Add("Brick", "other.bmp", TextureImage{2, 1, {}, {}}), 1);
  EXPECT_EQ(table.Entries().size(), 2u);
  EXPECT_EQ(table.ById(1).file, "other.bmp");
  EXPECT_EQ(table.ById(1).image.width, 2);
  EXPECT_EQ(table.Find("Granite"), 2);
}

TEST(EngineGlobals, UnknownTextureNameIsAnErrorNamingIt) {
  HeadlessBackend backend;
  Engine engine(backend);
  try {
    engine.Globals().TextureIdByName("Nowhere");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("\"Nowhere\""), std::string::npos);
  }
}

TEST(MeshGroup, MoveByAddsUpAndKeepsThePanels) {
  MeshGroup group("Elevator1");
  ExpectNear(group.GetPosition(), 0, 0, 0);
  group.AddFloorPanel(9, -28, -30, -12.5f, -16, 0.1f, 1, 1, true, 0);
  group.MoveBy(0, 100, 0);
  group.MoveBy(1, -0.5f, 2);
  ExpectNear(group.GetPosition(), 1, 99.5, 2);
  ASSERT_EQ(group.Panels().size(), 1u);
  EXPECT_EQ(group.Panels()[0].altitude, 0.1f);  // panels keep their own coordinates
  EXPECT_EQ(group.Panels()[0].x1, -28.0f);
}

TEST(Engine, ResolveFindsBareNamesInTheSearchFolder) {
  HeadlessBackend backend;
  Engine engine(backend);
  EXPECT_EQ(engine.Resolve("brick1.bmp"), "brick1.bmp");
  engine.SetSearchFolder("/opt/ascentor");
  EXPECT_EQ(engine.Resolve("brick1.bmp"), "/opt/ascentor/brick1.bmp");
  EXPECT_EQ(engine.Resolve("sub/brick1.bmp"), "sub/brick1.bmp");
  EXPECT_EQ(engine.Resolve("/tmp/brick1.bmp"), "/tmp/brick1.bmp");
  engine.SetSearchFolder("/");
  EXPECT_EQ(engine.Resolve("brick1.bmp"), "/brick1.bmp");
#ifdef _WIN32
  engine.SetSearchFolder("C:\\Program Files\\Ascentor\\");
  EXPECT_EQ(engine.Resolve("brick1.bmp"), "C:\\Program Files\\Ascentor\\brick1.bmp");
  EXPECT_EQ(engine.Resolve("D:brick1.bmp"), "D:brick1.bmp");
  EXPECT_EQ(engine.Resolve("sub\\brick1.bmp"), "sub\\brick1.bmp");
#endif
}

// Read ahead, a picture is handed over once, as reading it then would have given it; a file
// that cannot be read throws to the one who loads it.
TEST(ImagePrefetch, HandsEachPictureOverOnceAndThrowsWhatReadingThrew) {
  std::atomic<int> reads{0};
  ImagePrefetch prefetch;
  prefetch.Start({"a.bmp", "broken.bmp", "c.bmp"}, [&](const std::string& path) {
    ++reads;
    if (path == "broken.bmp") throw RuntimeError("cannot read texture file \"broken.bmp\": cut short");
    return TextureImage{int(path.size()), 1, std::vector<std::uint8_t>(path.size() * 4, 9), {}};
  });
  // Taken out of order, and while the others may still be read.
  const auto c = prefetch.Take("c.bmp");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->width, 5);
  EXPECT_EQ(c->rgba.size(), 20u);
  EXPECT_FALSE(prefetch.Take("c.bmp").has_value());  // once only
  EXPECT_FALSE(prefetch.Take("d.bmp").has_value());  // never asked for
  try {
    prefetch.Take("broken.bmp");
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_STREQ(e.what(), "cannot read texture file \"broken.bmp\": cut short");
  }
  EXPECT_FALSE(prefetch.Take("broken.bmp").has_value());
  ASSERT_TRUE(prefetch.Take("a.bmp").has_value());
  EXPECT_EQ(reads.load(), 3);
}

// Ended before its pictures are taken, or while they are read, it stops and leaves nothing
// running.
TEST(ImagePrefetch, EndsWithPicturesUntakenOrStillBeingRead) {
  std::atomic<int> reads{0};
  {
    ImagePrefetch prefetch;
    std::vector<std::string> paths(40, "slow.bmp");
    prefetch.Start(paths, [&](const std::string&) {
      ++reads;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return TextureImage{1, 1, {1, 2, 3, 4}, {}};
    });
  }
  EXPECT_LT(reads.load(), 40);  // stopped early: the pictures left were never read
  ImagePrefetch idle;           // and one never started ends as well
}

// The engine loads what it read ahead from the search folder, and reads anything else then.
TEST(Engine, PicturesReadAheadAreLoadedOnceFromTheSameFolder) {
  HeadlessBackend backend;
  Engine engine(backend);
  engine.SetSearchFolder("/opt/ascentor");
  engine.PrefetchImages({"brick1.bmp", "granite.bmp"});
  EXPECT_EQ(engine.ReadImage("granite.bmp").width, 1);
  EXPECT_EQ(engine.ReadImage("brick1.bmp").width, 1);
  EXPECT_EQ(engine.ReadImage("marbl3.bmp").width, 1);  // not read ahead
  engine.SetSearchFolder("/elsewhere");
  engine.ReadImage("granite.bmp");  // another file now: read again
  std::vector<std::string> read = backend.ImagesRequested();
  std::sort(read.begin(), read.end());  // those read ahead may be read in any order
  EXPECT_EQ(read, (std::vector<std::string>{"/elsewhere/granite.bmp", "/opt/ascentor/brick1.bmp",
                                            "/opt/ascentor/granite.bmp", "/opt/ascentor/marbl3.bmp"}));
}

// Pictures asked to be read ahead before the device is initialised wait until it is attached
// to its window: selecting the device runs without them beside it. Where it is never
// initialised, none is read ahead until a picture is loaded, and that one is read once.
TEST(Engine, PicturesReadAheadWaitForTheDeviceToBeAttached) {
  class AttachingBackend : public HeadlessBackend {
   public:
    using HeadlessBackend::InitWindowed;
    void InitWindowed(WindowHandle window, const std::function<void()>& attached) override {
      readBeforeAttached = Reads();
      attached();
      HeadlessBackend::InitWindowed(window);
    }
    TextureImage LoadImage(const std::string& path) override {
      std::lock_guard<std::mutex> lock(mutex_);
      reads_.push_back(path);
      return TextureImage{1, 1, {0, 0, 0, 255}, {}};
    }
    std::vector<std::string> Reads() {
      std::lock_guard<std::mutex> lock(mutex_);
      std::vector<std::string> reads = reads_;
      std::sort(reads.begin(), reads.end());
      return reads;
    }
    std::vector<std::string> readBeforeAttached{"not attached"};

   private:
    std::mutex mutex_;
    std::vector<std::string> reads_;
  };
  const auto aWhile = std::chrono::milliseconds(30);  // for a reading thread, had one begun

  AttachingBackend attaching;
  {
    Engine engine(attaching);
    engine.SetSearchFolder("/opt/ascentor");
    engine.PrefetchImages({"brick1.bmp", "granite.bmp"});
    EXPECT_TRUE(engine.SelectDevice());
    std::this_thread::sleep_for(aWhile);
    engine.InitWindowed(nullptr, true, 0);
    EXPECT_TRUE(attaching.readBeforeAttached.empty());
    EXPECT_EQ(engine.ReadImage("granite.bmp").width, 1);
    EXPECT_EQ(engine.ReadImage("brick1.bmp").width, 1);
  }
  EXPECT_EQ(attaching.Reads(),
            (std::vector<std::string>{"/opt/ascentor/brick1.bmp", "/opt/ascentor/granite.bmp"}));

  AttachingBackend never;
  {
    Engine engine(never);
    engine.SetSearchFolder("/opt/ascentor");
    engine.PrefetchImages({"granite.bmp"});
    std::this_thread::sleep_for(aWhile);
    EXPECT_TRUE(never.Reads().empty());
    EXPECT_EQ(engine.ReadImage("granite.bmp").width, 1);
  }
  EXPECT_EQ(never.Reads(), (std::vector<std::string>{"/opt/ascentor/granite.bmp"}));
}

// Of several folders, each picture comes from the first that holds it; one that none holds is
// an error that names the file and every folder looked in, and is not read, ahead or then.
TEST(Engine, SeveralSearchFoldersAreLookedInInTurn) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(testing::TempDir()) / "engine_search_folders";
  fs::remove_all(root);
  fs::create_directories(root / "share");
  fs::create_directories(root / "bin");
  for (const auto& [folder, file] : {std::pair{"share", "granite.bmp"}, {"bin", "granite.bmp"},
                                     {"bin", "brick1.bmp"}})
    std::ofstream(root / folder / file) << "x";
  const std::string share = (root / "share").string(), bin = (root / "bin").string();

  HeadlessBackend backend;
  Engine engine(backend);
  engine.SetSearchFolders({share, bin});
  EXPECT_EQ(engine.Resolve("granite.bmp"), share + "/granite.bmp");  // the first wins
  EXPECT_EQ(engine.Resolve("brick1.bmp"), bin + "/brick1.bmp");
  EXPECT_EQ(engine.Resolve("/tmp/brick1.bmp"), "/tmp/brick1.bmp");
  engine.PrefetchImages({"granite.bmp", "marbl3.bmp"});
  engine.ReadImage("granite.bmp");
  engine.ReadImage("brick1.bmp");
  try {
    engine.ReadImage("marbl3.bmp");
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read texture file \"marbl3.bmp\": no such file in \"" +
                                         share + "\" or \"" + bin + "\"");
  }
  std::vector<std::string> read = backend.ImagesRequested();
  std::sort(read.begin(), read.end());
  EXPECT_EQ(read, (std::vector<std::string>{bin + "/brick1.bmp", share + "/granite.bmp"}));
  fs::remove_all(root);
}

}  // namespace
