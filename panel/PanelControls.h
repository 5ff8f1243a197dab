#pragma once
#include <string>

// The control panel's controls as the frame loop reaches them.
class PanelControls {
 public:
  virtual ~PanelControls() = default;
  // The "Sync" box: 1 when ticked, 0 when not.
  virtual int Check1Value() = 0;
  // Replaces the status box's whole text, keeping its scroll position.
  virtual void SetText1(const std::string& text) = 0;
};
