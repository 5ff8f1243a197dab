#include <gtest/gtest.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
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
  EXPECT_EQ(table.Add("Brick", "brick1.bmp", TextureImage{1, 1, {1, 2, 3, 4}}), 1);
  EXPECT_EQ(table.Add("Granite", "granite.bmp", TextureImage{}), 2);
  EXPECT_EQ(table.Add("Brick", "other.bmp", TextureImage{2, 1, {}}), 1);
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
  group.AddFloorPanel(9, -28, -30, -12.5f, -16, 0.1f, 1, 1, BoolTrue, 0);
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
}

}  // namespace
