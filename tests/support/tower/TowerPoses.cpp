#include "tests/support/tower/TowerPoses.h"

#include "engine/Camera.h"
#include "engine/MeshGroup.h"

void PlaceView(Camera& camera, MeshGroup& car, const Vector3& eye, float yaw, float pitch,
               float carY) {
  camera.SetPosition(eye.X, eye.Y, eye.Z);
  camera.LookAt(eye.X, eye.Y, eye.Z - 1.0f);  // yaw and pitch exactly 0
  camera.Turn(yaw);
  camera.Tilt(pitch);
  car.MoveBy(0, carY - car.GetPosition().Y, 0);
}

void PlacePose(Camera& camera, MeshGroup& car, const TowerPose& pose) {
  if (pose.turned) {
    PlaceView(camera, car, pose.eye, pose.yaw, pose.pitch, pose.carY);
    return;
  }
  camera.SetPosition(pose.eye.X, pose.eye.Y, pose.eye.Z);
  camera.LookAt(pose.target.X, pose.target.Y, pose.target.Z);
  car.MoveBy(0, pose.carY - car.GetPosition().Y, 0);
}

std::vector<TowerPose> BenchmarkPoses() {
  return {
      {"lobby_start", {0, 10, 90}, {0, 10, -90}, 0},
      // Standing in the car door opening with the car far above: the shaft rises overhead.
      {"lobby_shaft", {-13.5f, 4, -23}, {-22, 600, -24}, 1525},
      // Storey 70 (floor 1775), along the long side in the +Z band.
      {"storey70_long", {105, 1785, 70}, {-105, 1785, 70}, 0},
      // In the car between storeys 50 and 51, looking out of its open side.
      {"car_between", {-24, 1297, -23}, {0, 1297, -23}, 1287},
      {"outside_whole", {1300, 1740, 1900}, {0, 1740, 0}, 0},
      {"above_roof", {0, 3650, 160}, {0, 3400, 0}, 0},
  };
}

std::vector<TowerPose> AwkwardPoses() {
  return {
      // Between storey 20's ceiling (549.5) and storey 21's slab (550).
      {"gap_level", {60, 549.75f, 60}, {-60, 549.75f, 60}, 0},
      {"gap_tilted", {60, 549.75f, 60}, {-60, 520, 20}, 0},
      // Inside the -X shaft, looking up and down it.
      {"shaft_up", {-22, 1000, 0}, {-21, 2000, 5}, 0},
      {"shaft_down", {-22, 1600, 10}, {-21, 600, 5}, 300},
      // Section C: the +Z band covers the shafts between Z 9 and 15.41.
      {"shaft_section_c", {-22, 2060, -10}, {-22, 2300, 12}, 0},
      {"section_c_core", {0, 2110, 12}, {-30, 2100, 12}, 0},
      // Outside, below setback A, looking up at section B's facades.
      {"below_setback", {260, 900, 260}, {0, 1200, 0}, 0},
      {"lobby_door", {-4, 10, -23}, {-30, 14, -23}, 0},
      {"lobby_corner_up", {140, 5, 85}, {0, 74, 0}, 0},
      // Walking in from the start towards the cores: the floor and the ceiling run on behind
      // them. And riding in the car as it leaves the lobby, looking out of its open side.
      {"lobby_walk_in", {0, 10, 87.2f}, {0, 10, -90}, 0},
      {"car_leaving_lobby", {-20.2956f, 10.75f, -23.8221f}, {}, 0.75f, true, 1.6f, 0},
      {"storey2_floor_level", {100, 75.5f, -80}, {-100, 75, 80}, 0},
      {"roof_edge", {55, 3480, 95}, {-50, 3300, -90}, 0},
      {"car_at_storey", {-20, 2085, -23}, {20, 2080, -23}, 2050},
      // Riding in the car: out of the door at a slant, into the corner beside the door, up at
      // the ceiling, and from the door's own plane.
      {"car_door_slant", {-26, 1305, -28}, {0, 1290, 10}, 1287},
      {"car_door_corner", {-20, 1297, -20}, {-12.5f, 1297, -16.5f}, 1287},
      {"car_ceiling", {-20, 1290, -23}, {-19, 1400, -22}, 1287},
      {"car_door_plane", {-12.5f, 1297, -23}, {10, 1290, -40}, 1287},
      // On storey 51's landing, before the car's open side: straight in, with the shaft behind
      // the car hidden; with the car 7 below the landing, so that the shaft shows over its
      // ceiling; at a slant past the door's jamb, into the car's far corner.
      {"landing_car_door", {-6.5f, 1285.2f, -22}, {-30, 1285.2f, -24}, 1275.2f},
      {"landing_car_low", {-6.5f, 1285, -22}, {-30, 1292, -23}, 1268},
      {"landing_car_jamb", {-4, 1285.2f, -10}, {-30, 1280, -29}, 1275.2f},
      // The eye exactly on a ceiling's plane (riding past storey 104's) and on a floor's (in
      // storey 70): half the view lies in the slab's layer.
      {"car_on_ceiling_plane", {-20.2956f, 2624.5f, -23.822f}, {0, 2624.5f, -23}, 2614.5f},
      {"storey_on_floor_plane", {60, 1775, 60}, {-60, 1770, 20}, 0},
      // Outside, looking steeply up at facades whose panels run on past a slab's layer: the
      // cones through the openings there carry corners cut a hair apart.
      {"outside_up_past_slab_a", {101.310f, 3278.099f, -4.818f}, {}, 2385.07f, true, 1.0309f,
       -1.0544f},
      {"outside_up_past_slab_b", {110.643f, 2714.300f, -18.237f}, {}, 2192.82f, true, -1.4806f,
       -1.1724f},
      // Outside, just above setback A's roof and over its outer edge, looking at the facade
      // that rises from it: the ceilings half a unit under the roof hide behind the roof and
      // the facade below its edge together. Then just under the roof's level, where that facade
      // hides the lower part of the one rising from the roof.
      {"above_setback_a", {157.643265f, 1037.91809f, -20.6604385f}, {}, 3475.19971f, true, 4.75f,
       0.24f},
      {"over_setback_a_edge", {152.207596f, 1044.58704f, -20.8649826f}, {}, 3475.19971f, true,
       4.75f, 0.24f},
      {"below_setback_a_edge", {161.720016f, 1018.91638f, -20.5070305f}, {}, 3475.19971f, true,
       4.75f, 0.24f},
  };
}

std::vector<TowerPose> CarAtRestPoses() {
  // A storey n's floor lies at 25 n + 25; the car stands there with its floor 0.1 above it.
  const auto inCar = [](const char* name, float carY, const Vector3& target) {
    return TowerPose{name, {-20.2956f, carY + 10, -23.822f}, target, carY, false, 0, 0, true};
  };
  return {
      // In the car at the lobby, looking out across it and aslant, as a ride down ends.
      {"rest_lobby_from_car", {-20.2956f, 10.1997f, -23.822f}, {}, 0, true, 1.6f, 0, true},
      {"rest_lobby_from_car_slant", {-20.2956f, 10, -23.822f}, {}, 0, true, 0.9f, 0.1f, true},
      // In the car at storeys 20, 60, 100, 126 and 136, one in each section.
      inCar("rest_car_storey20", 525, {20, 533, -10}),
      inCar("rest_car_storey60", 1525, {30, 1537, -40}),
      inCar("rest_car_storey100", 2525, {0, 2535, -23}),
      inCar("rest_car_storey126", 3175, {10, 3180, 5}),
      inCar("rest_car_storey136", 3425, {20, 3440, -23}),
      // On a landing before the car's open side: straight in at storey 50, a third of a unit
      // before it at storey 136, at a slant past the door's jamb at storey 100.
      {"rest_landing_storey50", {-6.5f, 1285.2f, -22}, {-30, 1285.2f, -24}, 1275.2f, false, 0, 0,
       true},
      {"rest_landing_close_storey136", {-12.17f, 3435, -20}, {-30, 3430, -29}, 3425, false, 0, 0,
       true},
      {"rest_landing_jamb_storey100", {-4, 2535, -10}, {-30, 2530, -29}, 2525, false, 0, 0, true},
      // Between storeys 50 and 51: in the car looking out, and from storey 51's landing with the
      // car 7 below it, so that the shaft shows over its ceiling; in it with the eye on storey
      // 104's ceiling plane.
      inCar("rest_car_between", 1287, {0, 1297, -23}),
      {"rest_landing_car_low", {-6.5f, 1285, -22}, {-30, 1292, -23}, 1268, false, 0, 0, true},
      {"rest_car_on_ceiling_plane", {-20.2956f, 2624.5f, -23.822f}, {0, 2624.5f, -23}, 2614.5f,
       false, 0, 0, true},
      // From the shaft beside the car: down onto its roof, from high above and from just above
      // it, and up at the underside of its floor, from below it and from the shaft's foot.
      {"rest_roof_from_shaft", {-22, 1560, -5}, {-20, 1544.5f, -23}, 1525, false, 0, 0, true},
      {"rest_roof_close", {-22, 1546, -10}, {-20, 1544, -25}, 1525, false, 0, 0, true},
      {"rest_floor_from_below", {-22, 2505, -5}, {-20, 2525, -23}, 2525, false, 0, 0, true},
      {"rest_floor_from_shaft_foot", {-20, 4, -23}, {-22, 600, -24}, 300, false, 0, 0, true},
  };
}

std::vector<TowerPose> LeadIn(const TowerPose& pose) {
  if (!pose.carAtRest && pose.carY == 0) return {pose};
  TowerPose above = pose;
  above.carY = pose.carY + 25;
  if (!pose.carAtRest) return {above};
  return {above, pose};
}
