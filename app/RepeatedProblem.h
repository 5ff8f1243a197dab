#pragma once
#include <string>

// A failure that comes back in every frame while its cause lasts (F1 held against a full disk
// would report it sixty times a second): each failure is reported once, and the same one again
// only after the action has succeeded in between. A failure with a different message is news
// and is reported at once.
class RepeatedProblem {
 public:
  // True when the failure is to be reported.
  bool Failed(const std::string& message) {
    if (failing_ && message == last_) return false;
    failing_ = true;
    last_ = message;
    return true;
  }
  void Succeeded() { failing_ = false; }

 private:
  bool failing_ = false;
  std::string last_;
};
