#include "app/web/page/PageWindows.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>

#include "app/UserFolders.h"
#include "app/session/UserActions.h"
#include "elevator/SharedElevatorState.h"
#include "engine/KeyboardState.h"
#include "panel/FloorRequest.h"

// The page's side is in page.js: Module.page holds its elements and its queue of input.
EM_JS(void, ascentor_page_show, (int which), { Module.page.show(which); });
EM_JS(void, ascentor_page_set_status, (const char* text), {
  Module.page.setStatus(UTF8ToString(text));
});
EM_JS(void, ascentor_page_problem, (const char* text), { Module.page.problem(UTF8ToString(text)); });
EM_JS(void, ascentor_page_print, (const char* text), { Module.page.printLine(UTF8ToString(text)); });
// The queued input as lines: "d CODE" and "u CODE" (a key down, up), "r" (every key up: the
// view lost the keyboard), "g POSITION" ("Go"), "s VALUE" ("Sync"), "c" (the view closed).
EM_JS(char*, ascentor_page_take_events, (), {
  const text = Module.page.takeEvents();
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// Hands the thread to the browser until it has drawn the page once, so that what was just
// printed shows while start-up goes on.
EM_ASYNC_JS(void, ascentor_page_paint, (), {
  await new Promise(resolve => requestAnimationFrame(() => setTimeout(resolve, 0)));
});

void PagePanel::SetStatusText(const std::string& text) {
  if (anyShown_ && text == shown_) return;
  shown_ = text;
  anyShown_ = true;
  ascentor_page_set_status(text.c_str());
}

void PageWindows::ShowPanel() { ascentor_page_show(0); }
void PageWindows::ShowView() { ascentor_page_show(1); }

void PageWindows::PrintLine(const std::string& text) {
  ascentor_page_print(text.c_str());
  ascentor_page_paint();
}

void PageWindows::ProcessEvents() {
  // The browser delivers input only while the program has handed it the thread.
  emscripten_sleep(0);
  char* raw = ascentor_page_take_events();
  std::istringstream events(raw);
  std::free(raw);
  std::string kind;
  while (events >> kind) {
    if (kind == "r") {
      keys_.ReleaseAll();
      continue;
    }
    if (kind == "c") {
      if (listener_) listener_->CloseView();
      if (onClose_) onClose_();
      continue;
    }
    int value = 0;
    if (!(events >> value)) break;
    if (kind == "d") keys_.Press(value);
    else if (kind == "u") keys_.Release(value);
    else if (kind == "g") {
      if (listener_) listener_->Go(value);
      elevatorState_.GotoFloor = FloorRequestFromSlider(value);
    } else if (kind == "s") {
      if (listener_) listener_->Sync(value);
      panel_.SetSyncTicked(value == 1);
    }
  }
}

WindowHandle PageWindows::ViewHandle() {
  static const char kCanvas[] = "#view";
  return const_cast<char*>(kCanvas);
}

std::string PageWindows::ProgramFolder() { return ::ProgramFolder(); }
std::string PageWindows::ScreenshotPath() { return ::PicturesFolder() + "shot.bmp"; }
void PageWindows::ReportProblem(const std::string& message) { ascentor_page_problem(message.c_str()); }
