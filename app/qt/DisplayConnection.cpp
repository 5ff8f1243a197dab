#include "app/qt/DisplayConnection.h"

#include <cstdio>
#include <cstdlib>

#include <QGuiApplication>
#ifdef ASCENTOR_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {
bool X11ConnectionLost() {
#ifndef ASCENTOR_HAVE_XCB
  return false;
#else
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return false;
  if (xcb_connection_has_error(connection)) return true;
  // A closed socket is only seen on the next exchange with the server.
  xcb_get_input_focus_reply_t* reply =
      xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  const bool lost = !reply || xcb_connection_has_error(connection);
  std::free(reply);
  return lost;
#endif
}
}  // namespace

void EndIfDisplayLost() {
  if (!X11ConnectionLost()) return;
  std::fprintf(stderr, "ascentor: the connection to the X server was lost\n");
  std::fflush(stderr);
  // As Qt does for a broken connection: nothing that is left can reach the display.
  std::exit(1);
}
