#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Vector3.h"

class KeyboardState;

// What a frame leaves behind, as the headless runner prints it.
struct FrameResult {
  std::int64_t frame = 0;      // from 1, as the runner numbers frames
  const std::string& report;   // the status report the frame wrote
  float carY = 0;              // the car group's Y after the frame's moves
  Vector3 camera;              // the camera's position after the frame's moves
};

// Watches the frame loop without driving it: recording, tracing, charting. The loop calls it
// at two fixed points of every frame and never asks it anything.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  // Before the frame's exit test. No event is processed between here and the frame's key
  // polls, so what `keys` reads as held is what the polls will see.
  virtual void FrameBegins(std::int64_t /*frame*/, const KeyboardState& /*keys*/) {}
  // After the frame is presented, before its event step.
  virtual void FrameEnds(const FrameResult& /*result*/) {}
};

// The observers of one loop, and the frame count they share; the loop itself counts nothing.
class FrameObservers {
 public:
  void Add(FrameObserver& observer) { observers_.push_back(&observer); }
  bool Any() const { return !observers_.empty(); }
  void Begin(const KeyboardState& keys) {
    ++frame_;
    for (FrameObserver* o : observers_) o->FrameBegins(frame_, keys);
  }
  void End(const std::string& report, float carY, const Vector3& camera) {
    const FrameResult result{frame_, report, carY, camera};
    for (FrameObserver* o : observers_) o->FrameEnds(result);
  }

 private:
  std::vector<FrameObserver*> observers_;
  std::int64_t frame_ = 0;
};
