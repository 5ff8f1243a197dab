#pragma once

// SIGINT, SIGTERM and SIGHUP ask the program to stop the way closing the 3D view does. The
// handler only raises a flag; the window system turns it into a close request the next time
// it processes events, on the program's own thread.
void InstallStopSignals();
// Whether a stop signal has arrived since the last call.
bool TakeStopRequest();
