#pragma once
#include <cstdint>
#include <string_view>

// Where the platform puts a key's position in a QKeyEvent, and how it numbers it.
enum class NativeKeyCodes {
  Evdev,          // X11 and Wayland: nativeScanCode() is the Linux evdev code plus 8
  WindowsSet1,    // Windows: nativeScanCode() is the set-1 code, plus 0x100 for extended keys
  MacVirtualKey,  // macOS: nativeVirtualKey() is the virtual key code (kVK_...); there is no
                  // scan code, and nativeScanCode() is 0 only for a synthesised event
  Unknown,        // only the Qt key is trusted
};

// The numbering that Qt's platform plugin of that name uses.
NativeKeyCodes NativeKeyCodesOf(std::string_view qtPlatformName);

// The PC set-1 scan code that the keyboard state keeps for a key event (extended keys as 128
// plus their base code), or -1 for a key the program never polls. Keys count by their place on
// the keyboard, not by the character they give, so that on an AZERTY keyboard the main row's
// "1" is still the direction key and a keypad key is never an arrow. Only an event that carries
// no native code (a synthesised one) is mapped by its Qt key.
int ScanCodeFromKey(NativeKeyCodes platform, std::uint32_t nativeScanCode,
                    std::uint32_t nativeVirtualKey, int qtKey);
