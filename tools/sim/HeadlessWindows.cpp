/*
 * Keeps printed lines and passes prints and event steps to the hooks, if set.
 */
#include "tools/sim/HeadlessWindows.h"

void HeadlessWindows::PrintLine(const std::string& text) {
  printed_.push_back(text);
  if (printHook_) printHook_(text);
}

void HeadlessWindows::ProcessEvents() {
  if (hook_) hook_(processed_);
  // Counted after the hook, so the first call gets 0.
  ++processed_;
}
