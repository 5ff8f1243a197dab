#pragma once
#include <span>
#include <string_view>
#include <utility>

// The PC set-1 scan code (extended keys as 128 plus their base code) of a browser key event's
// KeyboardEvent.code, or -1 for a key the program never polls. The code names the key's place
// on the keyboard whatever the layout ("Digit1" is the main row's first digit key on AZERTY
// too), and the keypad's keys have names of their own, so "Numpad8" is never an arrow.
int ScanCodeFromDomCode(std::string_view code);

// Every code that has a scan code, with it: for the page, which looks keys up itself while
// the program sleeps and cannot be called.
std::span<const std::pair<std::string_view, int>> PolledDomCodes();
