#pragma once
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Vector3.h"

// One line of a pose file: `x y z yaw pitch carY`. The eye's position; yaw, in radians, the
// camera's turn from looking along -Z, positive to the right; pitch, in radians, its tilt after
// that turn, positive looking down; the car group's height. `#` starts a comment, to the line's
// end; blank lines are skipped.
struct ViewPose {
  Vector3 eye;
  float yaw = 0, pitch = 0, carY = 0;
  int line = 0;  // where it was written, counting from 1
};

class PoseFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads every pose; a line that is not six numbers throws, naming the line.
std::vector<ViewPose> ReadPoses(std::istream& in);
