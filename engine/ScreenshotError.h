#pragma once
#include "engine/RuntimeError.h"

// A screenshot that could not be written. Unlike other engine failures it is reported and
// the program goes on: a full disk or a read-only folder is no reason to lose the session.
class ScreenshotError : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
};
