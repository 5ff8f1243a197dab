// Ascentor in a browser page: the same start-up and frame loop, drawn with WebGL on the
// page's canvas, the control panel as HTML beside it. With "?trace" in the page's address,
// each frame's line (as the headless runner prints it) goes to the console, and the session
// as a runner script to the console's warnings.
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
EM_JS(void, ascentor_page_ended, (), { Module.page.ended(); });
EM_JS(void, ascentor_page_failed, (const char* text), { Module.page.failed(UTF8ToString(text)); });

// The page asks which keys the program polls, to keep the browser's own use of them.
extern "C" EMSCRIPTEN_KEEPALIVE int ascentor_scan_code(const char* domCode) {
  return ScanCodeFromDomCode(domCode);
}

int main() {
  SharedElevatorState elevatorState;
  try {
    WebGlBackend backend;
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
      status = program.Load();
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
