#pragma once

// Ends the program with a message and status 1 when the connection to the X server has been
// lost (asked of the server with one round trip), the way Qt itself ends it when it next
// processes events. Called before the 3D view's window is made: the OpenGL library, which
// helps make it, does not survive a server that is gone (it crashes on the missing replies).
// The server can still go between this check and that call, and Qt's own start-up, before the
// program runs, does not survive it either. Without an X11 connection it does nothing.
void EndIfDisplayLost();
