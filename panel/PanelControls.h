#pragma once
#include <string>

#include "elevator/SyncSwitch.h"

// The control panel's controls as the frame loop reaches them.
// The "Sync" box comes from SyncSwitch, which the elevator reads.
class PanelControls : public SyncSwitch {
 public:
  // Replaces the status box's whole text, keeping its scroll position.
  virtual void SetStatusText(const std::string& text) = 0;
};
