#pragma once
#include <cstdint>

// How the platform numbers keys in QKeyEvent::nativeScanCode().
enum class NativeKeyCodes {
  Evdev,    // X11 and Wayland: the Linux evdev code plus 8
  Unknown,  // only the Qt key is trusted
};

// The PC set-1 scan code that the keyboard state keeps for a key event (extended keys as 128
// plus their base code), or -1 for a key the program never polls. A native code of 0 means the
// event was synthesised, so the Qt key decides.
int ScanCodeFromKey(NativeKeyCodes platform, std::uint32_t nativeScanCode, int qtKey);
