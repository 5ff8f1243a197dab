#include "app/qt/ScanCodes.h"

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

namespace {

struct KeyCase {
  const char* name;
  std::uint32_t native;  // as X11 reports it: evdev + 8, or 0 for a synthesised event
  int qtKey;
  int expected;
};

// Each polled key, once as the keyboard reports it and once synthesised with no native code.
const KeyCase kCases[] = {
    {"Escape", 1 + 8, Qt::Key_Escape, 1},
    {"Digit1", 2 + 8, Qt::Key_1, 2},
    {"Digit2", 3 + 8, Qt::Key_2, 3},
    {"F1", 59 + 8, Qt::Key_F1, 59},
    {"Up", 103 + 8, Qt::Key_Up, 200},
    {"Down", 108 + 8, Qt::Key_Down, 208},
    {"Left", 105 + 8, Qt::Key_Left, 203},
    {"Right", 106 + 8, Qt::Key_Right, 205},
    {"PageUp", 104 + 8, Qt::Key_PageUp, 201},
    {"PageDown", 109 + 8, Qt::Key_PageDown, 209},
    {"Home", 102 + 8, Qt::Key_Home, 199},
    {"End", 107 + 8, Qt::Key_End, 207},
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class PolledKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(PolledKeys, NativeCodeGivesTheSet1Code) {
  const KeyCase& c = GetParam();
  // The Qt key must not matter when the keyboard's own code is known.
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, c.native, Qt::Key_unknown), c.expected);
}

TEST_P(PolledKeys, SynthesisedEventFallsBackOnTheQtKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 0, c.qtKey), c.expected);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Unknown, 12345, c.qtKey), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ScanCodes, PolledKeys, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ScanCodes, KeypadKeysAreNotTheExtendedKeys) {
  // Keypad 8 and 2 (evdev 72, 80) stay keypad keys, not Up and Down.
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 72 + 8, Qt::Key_Up), 72);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 80 + 8, Qt::Key_Down), 80);
}

TEST(ScanCodes, KeysOutsideTheTableAreDropped) {
  // Insert and the media keys have no place in the keyboard state.
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 110 + 8, Qt::Key_Insert), -1);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 250 + 8, Qt::Key_unknown), -1);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 5, Qt::Key_Escape), -1);
  EXPECT_EQ(ScanCodeFromKey(NativeKeyCodes::Evdev, 0, Qt::Key_A), -1);
}

}  // namespace
