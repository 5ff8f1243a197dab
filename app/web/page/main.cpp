// Ascentor in a browser page: the same start-up and frame loop, drawn with WebGL on the
// page's canvas, the control panel as HTML beside it. With "?trace" in the page's address,
// each frame's line (as the headless runner prints it) goes to the console, and the session
// as a runner script to the console's warnings; with "?timing", each frame's drawing time.
#include <emscripten.h>

#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "app/ViewProgram.h"
#include "app/session/FrameTrace.h"
#include "app/session/SessionRecorder.h"
#include "app/web/DomKeyCodes.h"
#include "app/web/page/PageWindows.h"
#include "elevator/SharedElevatorState.h"
#include "engine/webgl/WebGlBackend.h"
#include "pacing/SystemTickSource.h"

EM_JS(int, ascentor_page_traced, (), { return Module.page.traced ? 1 : 0; });
EM_JS(int, ascentor_page_timed, (), { return Module.page.timed ? 1 : 0; });
EM_JS(void, ascentor_page_ended, (), { Module.page.ended(); });
EM_JS(void, ascentor_page_failed, (const char* text), { Module.page.failed(UTF8ToString(text)); });

// The keys the program polls, as lines "CODE SCANCODE", for the page to map the key events
// by and to keep the browser's own use of those keys. Asked once, before the program runs:
// nothing may call into the program while it sleeps.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ascentor_key_table() {
  static std::string table;
  table.clear();
  for (const auto& [code, scanCode] : PolledDomCodes())
    table += std::string(code) + " " + std::to_string(scanCode) + "\n";
  return table.c_str();
}

int main() {
  SharedElevatorState elevatorState;
  try {
    WebGlBackend backend;
    backend.SetTiming(ascentor_page_timed() != 0);
    PageWindows windows(elevatorState, backend.Keyboard());
    std::optional<SessionRecorder> recorder;
    std::optional<FrameTrace> trace;
    if (ascentor_page_traced()) {
      recorder.emplace(std::cerr);
      trace.emplace(std::cout);
      windows.TellActions(&*recorder);
    }
    SystemTickSource ticks;
    int status = 0;
    {
      ViewProgram program(backend, windows, ticks, elevatorState);
      if (recorder) program.AddObserver(*recorder);
      if (trace) program.AddObserver(*trace);
      status = program.Run();
    }
    if (recorder) recorder->Finish();
    ascentor_page_ended();
    return status;
  } catch (const std::exception& e) {
    ascentor_page_failed(e.what());
  } catch (...) {
    ascentor_page_failed("unknown error");
  }
  return 1;
}
