#include "app/qt/ScanCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <QtCore/qnamespace.h>

namespace {

// Each polled key: its set-1 code, its Qt key, and where each platform puts its position.
struct KeyCase {
  const char* name;
  int set1;
  int qtKey;
  std::uint32_t evdev;    // X11 and Wayland: evdev + 8
  std::uint32_t windows;  // set-1 make code, 0x100 for the extended keys
  std::uint32_t mac;      // virtual key code
};

const KeyCase kPolled[] = {
    {"Escape", 1, Qt::Key_Escape, 1 + 8, 0x01, 0x35},
    {"Digit1", 2, Qt::Key_1, 2 + 8, 0x02, 0x12},
    {"Digit2", 3, Qt::Key_2, 3 + 8, 0x03, 0x13},
    {"F1", 59, Qt::Key_F1, 59 + 8, 0x3B, 0x7A},
    {"Up", 200, Qt::Key_Up, 103 + 8, 0x148, 0x7E},
    {"Down", 208, Qt::Key_Down, 108 + 8, 0x150, 0x7D},
    {"Left", 203, Qt::Key_Left, 105 + 8, 0x14B, 0x7B},
    {"Right", 205, Qt::Key_Right, 106 + 8, 0x14D, 0x7C},
    {"PageUp", 201, Qt::Key_PageUp, 104 + 8, 0x149, 0x74},
    {"PageDown", 209, Qt::Key_PageDown, 109 + 8, 0x151, 0x79},
    {"Home", 199, Qt::Key_Home, 102 + 8, 0x147, 0x73},
    {"End", 207, Qt::Key_End, 107 + 8, 0x14F, 0x77},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class PolledKeys : public testing::TestWithParam<KeyCase> {};

// The Qt key must not matter when the keyboard's own code is known: on an AZERTY keyboard the
// main row's first digit key gives "&", and the key is still the direction key.
TEST_P(PolledKeys, X11AndWaylandByEvdevCode) {
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, GetParam().evdev, 0, Qt::Key_Ampersand),
            GetParam().set1);
}

TEST_P(PolledKeys, WindowsByScanCodeWithTheExtendedFlag) {
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::WindowsSet1, GetParam().windows, 0, Qt::Key_Ampersand),
            GetParam().set1);
}

TEST_P(PolledKeys, MacOsByVirtualKey) {
  // Qt gives no scan code there, only 1 for a real key event.
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::MacVirtualKey, 1, GetParam().mac, Qt::Key_Ampersand),
            GetParam().set1);
}

TEST_P(PolledKeys, SynthesisedEventFallsBackOnTheQtKey) {
  const KeyCase& c = GetParam();
  for (NativeKeyCodes platform : {NativeKeyCodes::Evdev, NativeKeyCodes::WindowsSet1,
                                  NativeKeyCodes::MacVirtualKey})
    EXPECT_EQ(ScanCodeFromKey(platform, 0, 0, c.qtKey), c.set1) << int(platform);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Unknown, 12345, 678, c.qtKey), c.set1);
}

INSTANTIATE_TEST_SUITE_P(ScanCodes, PolledKeys, testing::ValuesIn(kPolled),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

// Keys that share a character or a Qt key with a polled one but sit elsewhere: keypad 8 and 2
// are not the arrows (with Num Lock off Qt calls them Up and Down), the keypad's 1 and 2 are not
// the main row's, and keys the program never polls still keep their own set-1 codes.
struct PlaceCase {
  const char* name;
  NativeKeyCodes platform;
  std::uint32_t scanCode;
  std::uint32_t virtualKey;
  int qtKey;
  int set1;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

const PlaceCase kPlaces[] = {
    {"X11Keypad8", NativeKeyCodes::Evdev, 72 + 8, 0, Qt::Key_Up, 72},
    {"X11Keypad2", NativeKeyCodes::Evdev, 80 + 8, 0, Qt::Key_Down, 80},
    {"X11Keypad1", NativeKeyCodes::Evdev, 79 + 8, 0, Qt::Key_1, 79},
    {"WindowsKeypad8", NativeKeyCodes::WindowsSet1, 0x48, 0, Qt::Key_Up, 72},
    {"WindowsKeypad2", NativeKeyCodes::WindowsSet1, 0x50, 0, Qt::Key_Down, 80},
    {"WindowsKeypad1", NativeKeyCodes::WindowsSet1, 0x4F, 0, Qt::Key_1, 79},
    {"WindowsKeypadEnter", NativeKeyCodes::WindowsSet1, 0x11C, 0, Qt::Key_Enter, 156},
    {"WindowsRightControl", NativeKeyCodes::WindowsSet1, 0x11D, 0, Qt::Key_Control, 157},
    {"WindowsAzertyA", NativeKeyCodes::WindowsSet1, 0x10, 0, Qt::Key_A, 16},  // where Q is
    {"MacKeypad8", NativeKeyCodes::MacVirtualKey, 1, 0x5B, Qt::Key_8, 72},
    {"MacKeypad2", NativeKeyCodes::MacVirtualKey, 1, 0x54, Qt::Key_2, 80},
    {"MacKeypad1", NativeKeyCodes::MacVirtualKey, 1, 0x53, Qt::Key_1, 79},
    {"MacKeyA", NativeKeyCodes::MacVirtualKey, 1, 0x00, Qt::Key_Q, 30},  // A's place, AZERTY Q
    {"MacReturn", NativeKeyCodes::MacVirtualKey, 1, 0x24, Qt::Key_Return, 28},
    {"MacKeypadEnter", NativeKeyCodes::MacVirtualKey, 1, 0x4C, Qt::Key_Enter, 156},
    {"MacForwardDelete", NativeKeyCodes::MacVirtualKey, 1, 0x75, Qt::Key_Delete, 211},
    {"MacF12", NativeKeyCodes::MacVirtualKey, 1, 0x6F, Qt::Key_F12, 88},
};

class KeyPlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(KeyPlaces, GiveTheSet1CodeOfThatPlace) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(ScanCodeFromKey(c.platform, c.scanCode, c.virtualKey, c.qtKey), c.set1);
}

INSTANTIATE_TEST_SUITE_P(ScanCodes, KeyPlaces, testing::ValuesIn(kPlaces),
                         [](const testing::TestParamInfo<PlaceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ScanCodes, KeysOutsideTheTablesAreDropped) {
  // Insert and the media keys have no place in the keyboard state.
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 110 + 8, 0, Qt::Key_Insert), -1);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 250 + 8, 0, Qt::Key_unknown), -1);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 5, 0, Qt::Key_Escape), -1);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 0, 0, Qt::Key_A), -1);
  // Windows: codes beyond a byte, break codes and the flag alone.
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::WindowsSet1, 0x248, 0, Qt::Key_Up), -1);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::WindowsSet1, 0xC8, 0, Qt::Key_Up), -1);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::WindowsSet1, 0x100, 0, Qt::Key_Up), -1);
  // macOS: keypad "=" and the Fn key have no PC key; codes past the table.
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::MacVirtualKey, 1, 0x51, Qt::Key_Equal), -1);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::MacVirtualKey, 1, 0x3F, Qt::Key_unknown), -1);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::MacVirtualKey, 1, 0x80, Qt::Key_Up), -1);
}

// Two keys in one place would be held and released together.
TEST(ScanCodes, NoTwoKeysShareASet1Code) {
  std::set<int> seen;
  for (std::uint32_t key = 0; key < 256; ++key) {
    const int code = ScanCodeFromKey(NativeKeyCodes::MacVirtualKey, 1, key, Qt::Key_unknown);
    if (code < 0) continue;
    EXPECT_TRUE(seen.insert(code).second) << "virtual key " << key << " gives " << code << " again";
    EXPECT_LT(code, 256);
  }
  EXPECT_GE(seen.size(), 100u);  // the whole keyboard, not only the polled keys
  for (std::uint32_t code = 0; code < 0x400; ++code) {
    const int set1 = ScanCodeFromKey(NativeKeyCodes::WindowsSet1, code, 0, Qt::Key_unknown);
    if (set1 < 0) continue;
    EXPECT_EQ(set1, int(code & 0x7F) + ((code & 0x100) ? 128 : 0)) << code;
  }
}

TEST(ScanCodes, PlatformsByQtPluginName) {
  EXPECT_EQ(NativeKeyCodesOf("xcb"), NativeKeyCodes::Evdev);
  EXPECT_EQ(NativeKeyCodesOf("wayland"), NativeKeyCodes::Evdev);
  EXPECT_EQ(NativeKeyCodesOf("windows"), NativeKeyCodes::WindowsSet1);
  EXPECT_EQ(NativeKeyCodesOf("cocoa"), NativeKeyCodes::MacVirtualKey);
  EXPECT_EQ(NativeKeyCodesOf("offscreen"), NativeKeyCodes::Unknown);
  EXPECT_EQ(NativeKeyCodesOf(""), NativeKeyCodes::Unknown);
}

}  // namespace
