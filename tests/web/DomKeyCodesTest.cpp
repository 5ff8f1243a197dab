// Browser key codes to the set-1 scan codes of the key table (Up 200, Down 208, Right 205, Left
// 203, Page Up 201, Page Down 209, Home 199, End 207, digit 1 2, digit 2 3, F1 59, Escape 1).
#include <gtest/gtest.h>

#include <string_view>

#include "app/web/DomKeyCodes.h"

TEST(DomKeyCodesTest, EveryPolledKeyHasItsScanCode) {
  const struct {
    std::string_view code;
    int scanCode;
  } cases[] = {{"ArrowUp", 200}, {"ArrowDown", 208}, {"ArrowRight", 205}, {"ArrowLeft", 203},
               {"PageUp", 201},  {"PageDown", 209},  {"Home", 199},       {"End", 207},
               {"Digit1", 2},    {"Digit2", 3},      {"F1", 59},          {"Escape", 1}};
  for (const auto& c : cases) EXPECT_EQ(ScanCodeFromDomCode(c.code), c.scanCode) << c.code;
}

// Keys by place: the keypad's digits and arrows, other digits and what a layout types there are
// not the polled keys; nor are codes that differ only in case or are cut short.
TEST(DomKeyCodesTest, OtherKeysAreNotPolled) {
  for (std::string_view code : {"Numpad8", "Numpad2", "Numpad1", "Numpad9", "Numpad3", "Numpad7",
                                "Numpad4", "Numpad6", "Digit3", "Digit0", "KeyQ", "KeyA", "F2",
                                "Backquote", "arrowup", "Arrow", "", "Escape ", "1", "&"})
    EXPECT_EQ(ScanCodeFromDomCode(code), -1) << '"' << code << '"';
}

// The page's table is the same mapping, each code once.
TEST(DomKeyCodesTest, TheTableHoldsEachPolledCodeOnce) {
  const auto table = PolledDomCodes();
  EXPECT_EQ(table.size(), 12u);
  for (const auto& [code, scanCode] : table) EXPECT_EQ(ScanCodeFromDomCode(code), scanCode) << code;
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = i + 1; j < table.size(); ++j) EXPECT_NE(table[i].second, table[j].second);
}
