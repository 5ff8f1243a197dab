#pragma once
#include <array>
#include <cstdint>

// Which keys are held, by PC set-1 scan code (extended keys as 128 plus their base code).
// The window system reports presses and releases; the frame loop polls. A key pressed and
// released between two polls still reads as held at the next poll, so a quick tap is not lost.
class KeyboardState {
 public:
  static constexpr int kCodes = 256;

  void Press(int code);
  void Release(int code);
  // Every key up, as when the window loses the keyboard: nothing stays stuck.
  void ReleaseAll();
  // True while held, or once after a tap that no poll has seen yet.
  bool Poll(int code);
  bool IsHeld(int code) const;
  // What the next Poll will return, without taking the tap: for observers of the polls.
  bool Pending(int code) const;

 private:
  static bool Valid(int code) { return code >= 0 && code < kCodes; }
  std::array<bool, kCodes> held_{};
  std::array<bool, kCodes> tapped_{};
};
