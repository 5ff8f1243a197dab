#pragma once
#include <cstdint>
#include <string>

// A seeded random user as a runner script: walking and looking around (one to three camera keys
// held for a while), runs by hand with a direction key and later the other key to brake, "Go"
// clicks and "Sync" changes, now in bursts, now with a long ride left alone. Escape and F1 are
// left out: they would end the run or write files.
//
// The same seed gives the same script from every compiler and on every platform: the random
// numbers come from a generator of its own (SplitMix64) drawn in integer arithmetic only, and
// not from <random>'s distributions, whose algorithms each library chooses.
struct RandomUserOptions {
  std::uint64_t seed = 1;
  std::int64_t frames = 100000;  // events fall in frames 1 to frames - 1
  bool closesPanel = false;      // the panel is closed once, in the second half of the run
  bool closesView = false;       // the view is closed in the last frame, ending the run
};

// The script's text, one event a line in frame order, keys by their names as a recording
// writes them.
// It starts with two comment lines: what it is, and "# frames: N".
std::string RandomUserScript(const RandomUserOptions& options);
