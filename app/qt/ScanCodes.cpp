#include "app/qt/ScanCodes.h"

#include <array>

#include <QtCore/qnamespace.h>

namespace {

// --- X11 and Wayland -------------------------------------------------------------------------

// They deliver the evdev code shifted by 8.
constexpr std::uint32_t kEvdevOffset = 8;

// Below this, evdev numbers the main block exactly as set 1 does (Escape 1 ... F12 88).
constexpr int kEvdevSameAsSet1 = 89;

int FromEvdev(std::uint32_t nativeScanCode) {
  if (nativeScanCode <= kEvdevOffset) return -1;
  const std::uint32_t evdev = nativeScanCode - kEvdevOffset;
  switch (evdev) {
    case 103: return 200;  // Up
    case 108: return 208;  // Down
    case 105: return 203;  // Left
    case 106: return 205;  // Right
    case 104: return 201;  // Page Up
    case 109: return 209;  // Page Down
    case 102: return 199;  // Home
    case 107: return 207;  // End
    default: break;
  }
  return evdev < kEvdevSameAsSet1 ? int(evdev) : -1;
}

// --- Windows ---------------------------------------------------------------------------------

// Bits 16 to 24 of the key message's lParam: the set-1 make code, and the flag of the keys that
// set 1 prefixes with 0xE0 (the arrow and navigation block, keypad Enter and /, right Ctrl and
// Alt). Those are numbered 128 plus their base code.
constexpr std::uint32_t kWindowsExtended = 0x100;

int FromWindows(std::uint32_t nativeScanCode) {
  const std::uint32_t base = nativeScanCode & 0xFF;
  if (base == 0 || base >= 0x80 || nativeScanCode > (kWindowsExtended | 0xFF)) return -1;
  return int((nativeScanCode & kWindowsExtended) ? 128 + base : base);
}

// --- macOS -----------------------------------------------------------------------------------

// The virtual key codes of the ANSI, ISO and JIS Mac keyboards (Carbon's kVK_ constants, named
// after the key's place on an ANSI keyboard), each with the set-1 code of the PC key in the same
// place.
struct MacKey {
  std::uint8_t virtualKey;
  std::uint8_t set1;
};
constexpr MacKey kMacKeys[] = {
    {0x35, 1},                                                     // Escape
    {0x12, 2},  {0x13, 3},  {0x14, 4},  {0x15, 5},  {0x17, 6},     // 1 2 3 4 5
    {0x16, 7},  {0x1A, 8},  {0x1C, 9},  {0x19, 10}, {0x1D, 11},    // 6 7 8 9 0
    {0x1B, 12}, {0x18, 13}, {0x33, 14}, {0x30, 15},                // - = Backspace Tab
    {0x0C, 16}, {0x0D, 17}, {0x0E, 18}, {0x0F, 19}, {0x11, 20},    // Q W E R T
    {0x10, 21}, {0x20, 22}, {0x22, 23}, {0x1F, 24}, {0x23, 25},    // Y U I O P
    {0x21, 26}, {0x1E, 27}, {0x24, 28}, {0x3B, 29},                // [ ] Return Control
    {0x00, 30}, {0x01, 31}, {0x02, 32}, {0x03, 33}, {0x05, 34},    // A S D F G
    {0x04, 35}, {0x26, 36}, {0x28, 37}, {0x25, 38}, {0x29, 39},    // H J K L ;
    {0x27, 40}, {0x32, 41}, {0x38, 42}, {0x2A, 43},                // ' ` Shift Backslash
    {0x06, 44}, {0x07, 45}, {0x08, 46}, {0x09, 47}, {0x0B, 48},    // Z X C V B
    {0x2D, 49}, {0x2E, 50}, {0x2B, 51}, {0x2F, 52}, {0x2C, 53},    // N M , . /
    {0x3C, 54}, {0x43, 55}, {0x3A, 56}, {0x31, 57}, {0x39, 58},    // right Shift, keypad *,
                                                                   // Option, Space, Caps Lock
    {0x7A, 59}, {0x78, 60}, {0x63, 61}, {0x76, 62}, {0x60, 63},    // F1 to F5
    {0x61, 64}, {0x62, 65}, {0x64, 66}, {0x65, 67}, {0x6D, 68},    // F6 to F10
    {0x47, 69},                                                    // keypad Clear: Num Lock
    {0x59, 71}, {0x5B, 72}, {0x5C, 73}, {0x4E, 74},                // keypad 7 8 9 -
    {0x56, 75}, {0x57, 76}, {0x58, 77}, {0x45, 78},                // keypad 4 5 6 +
    {0x53, 79}, {0x54, 80}, {0x55, 81}, {0x52, 82}, {0x41, 83},    // keypad 1 2 3 0 .
    {0x0A, 86},                                                    // ISO key beside left Shift
    {0x67, 87}, {0x6F, 88},                                        // F11 F12
    {0x4C, 128 + 28}, {0x3E, 128 + 29}, {0x4B, 128 + 53},          // keypad Enter, right
    {0x3D, 128 + 56},                                              // Control, keypad /, right
                                                                   // Option
    {0x73, 199}, {0x7E, 200}, {0x74, 201}, {0x7B, 203},            // Home Up PageUp Left
    {0x7C, 205}, {0x77, 207}, {0x7D, 208}, {0x79, 209},            // Right End Down PageDown
    {0x72, 210}, {0x75, 211},                                      // Help (where Insert is),
                                                                   // forward Delete
    {0x37, 219}, {0x36, 220},                                      // Command left and right
};

constexpr std::array<std::int16_t, 128> MacTable() {
  std::array<std::int16_t, 128> table{};
  for (auto& code : table) code = -1;
  for (const MacKey& key : kMacKeys) table[key.virtualKey] = key.set1;
  return table;
}
constexpr std::array<std::int16_t, 128> kMacTable = MacTable();

int FromMac(std::uint32_t virtualKey) {
  return virtualKey < kMacTable.size() ? kMacTable[virtualKey] : -1;
}

// --- No native code --------------------------------------------------------------------------

int FromQtKey(int key) {
  switch (key) {
    case Qt::Key_Escape: return 1;
    case Qt::Key_1: return 2;
    case Qt::Key_2: return 3;
    case Qt::Key_F1: return 59;
    case Qt::Key_Up: return 200;
    case Qt::Key_Down: return 208;
    case Qt::Key_Left: return 203;
    case Qt::Key_Right: return 205;
    case Qt::Key_PageUp: return 201;
    case Qt::Key_PageDown: return 209;
    case Qt::Key_Home: return 199;
    case Qt::Key_End: return 207;
    default: return -1;
  }
}

}  // namespace

NativeKeyCodes NativeKeyCodesOf(std::string_view qtPlatformName) {
  if (qtPlatformName == "xcb" || qtPlatformName == "wayland") return NativeKeyCodes::Evdev;
  if (qtPlatformName == "windows") return NativeKeyCodes::WindowsSet1;
  if (qtPlatformName == "cocoa") return NativeKeyCodes::MacVirtualKey;
  return NativeKeyCodes::Unknown;
}

int ScanCodeFromKey(NativeKeyCodes platform, std::uint32_t nativeScanCode,
                    std::uint32_t nativeVirtualKey, int qtKey) {
  switch (platform) {
    case NativeKeyCodes::Evdev:
      return nativeScanCode == 0 ? FromQtKey(qtKey) : FromEvdev(nativeScanCode);
    case NativeKeyCodes::WindowsSet1:
      return nativeScanCode == 0 ? FromQtKey(qtKey) : FromWindows(nativeScanCode);
    case NativeKeyCodes::MacVirtualKey:
      // Virtual key 0 is the A key; with no scan code either, the event was synthesised.
      return nativeScanCode == 0 && nativeVirtualKey == 0 ? FromQtKey(qtKey)
                                                          : FromMac(nativeVirtualKey);
    case NativeKeyCodes::Unknown: break;
  }
  return FromQtKey(qtKey);
}
