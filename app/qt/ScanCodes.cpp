#include "app/qt/ScanCodes.h"

#include <QtCore/qnamespace.h>

namespace {

// X11 and Wayland deliver the evdev code shifted by 8.
constexpr std::uint32_t kEvdevOffset = 8;

// Below this, evdev numbers the main block exactly as set 1 does (Escape 1 ... F12 88).
constexpr int kEvdevSameAsSet1 = 89;

int FromEvdev(int evdev) {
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
  return evdev > 0 && evdev < kEvdevSameAsSet1 ? evdev : -1;
}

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

int ScanCodeFromKey(NativeKeyCodes platform, std::uint32_t nativeScanCode, int qtKey) {
  if (nativeScanCode == 0 || platform == NativeKeyCodes::Unknown) return FromQtKey(qtKey);
  if (nativeScanCode <= kEvdevOffset) return -1;
  return FromEvdev(static_cast<int>(nativeScanCode - kEvdevOffset));
}
