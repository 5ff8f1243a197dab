#pragma once
#include "app/RepeatedProblem.h"

// What F1 tells the user. Held, it writes the screenshot in every frame: where the picture
// went is told in the first frame of a press that writes it, not sixty times a second; a
// failure once while the same one repeats.
struct ScreenshotReports {
  RepeatedProblem problem;
  bool writtenLastFrame = false;
};
