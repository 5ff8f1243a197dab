#pragma once
#include <stdexcept>

// A frame rate the limiter cannot pace (0 frames a second). Like every run-time error it ends
// the program, whose top level shows the message.
class FrameRateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
