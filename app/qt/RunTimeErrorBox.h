#pragma once
#include <string>

class StopRequests;

// Writes the run-time error to stderr and shows it in a box until the user dismisses it, or
// until the operating system asks the program to stop. After a stop request, and on a platform
// that cannot show a window to a user (offscreen, minimal, no screen), it only writes it:
// nobody is there to read a box.
void ShowRunTimeError(const std::string& message, StopRequests& stops);
