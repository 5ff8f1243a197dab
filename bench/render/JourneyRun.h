#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/session/Script.h"

#include "engine/Vector3.h"

// What a frame of a journey showed, in the pose file's terms, and what it cost.
struct JourneyFrame {
  std::int64_t frame = 0;
  Vector3 eye;
  float yaw = 0, pitch = 0, carY = 0;
  int panelsDrawn = 0, drawCalls = 0;
};

// The frames of one scripted journey, drawn by the OpenGL device.
struct JourneyTimes {
  int viewWidth = 0, viewHeight = 0;  // the pixels each frame rendered
  std::vector<double> frameMs;        // per frame: its clear, render and present
  std::vector<double> frameCpuMs;     // and the CPU time they took
  std::vector<JourneyFrame> frames;   // beside each of them
  std::vector<double> fillMs;         // fill frames of the same view, taken between them
  std::vector<double> fillCpuMs;
};

// Runs the program itself (start-up, the frame loop, shutdown) on the OpenGL device in a real
// window of `width` x `height`, with `script` standing for the user and a clock that moves only
// when the frame limiter sleeps, so that frames follow each other as fast as they are drawn.
// Every frame is drawn, a still one too. The first `warmup` frames, which upload the tower and
// compile the shaders, are not kept; after every `fillEvery`-th frame one fill frame (one
// textured quad over the whole view) is timed in the same window. A QGuiApplication must exist;
// the textures are read from `folder`.
JourneyTimes RunJourney(const Script& script, int width, int height, const std::string& folder,
                        int warmup, int fillEvery);

// The same journey's passes frame by frame: each frame's and each fill frame's time is the least
// of its passes. The journey is the same in every pass, so what a frame costs itself shows in
// each of them; a spell of the machine's other load shows only where it hit every pass.
// Throws a RuntimeError when the passes differ in their frames.
JourneyTimes LeastOfPasses(const std::vector<JourneyTimes>& passes);

// Reads a runner script from `path`; throws a RuntimeError naming the file when it cannot.
Script ReadScriptFile(const std::string& path);
