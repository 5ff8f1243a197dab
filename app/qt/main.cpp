// The Ascentor program: the two Qt windows around the 3D view's start-up and frame loop.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QIcon>

#include "app/StopSignals.h"
#include "app/ViewProgram.h"
#include "app/qt/ProgramSession.h"
#include "app/qt/QtWindowSystem.h"
#include "app/qt/RunTimeErrorBox.h"
#include "app/qt/StopRequests.h"
#include "app/qt/ViewWindow.h"
#include "app/session/CommandLine.h"
#include "app/session/OutputFile.h"
#include "app/session/SessionFiles.h"
#include "app/session/SessionLog.h"
#include "elevator/SharedElevatorState.h"
#include "engine/gl/GlBackend.h"
#include "pacing/SystemTickSource.h"
#include "panel/qt/ControlPanelWindow.h"

namespace {

// The session's files between their opening and the start of the run: a start-up that fails
// before then gives them up.
std::atomic<SessionFiles*> filesNotStarted{nullptr};

// Whatever ends the process abruptly (exit() where the program cannot catch it, a forced end
// after a stop signal): files not yet started are given up, a session under way is finished.
void EndSessionNow() {
  if (SessionFiles* files = filesNotStarted.exchange(nullptr)) files->Abandon();
  EndCurrentSessionNow();
}

// Qt ends the process with abort() on a fatal message (no display to connect to, for one).
// The program ends with a message and status 1 instead, never by a signal.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
  if (type == QtFatalMsg) {
    EndSessionNow();
    std::fprintf(stderr, "ascentor: %s\n", text.constData());
    std::fflush(stderr);
    std::_Exit(1);
  }
  std::fprintf(stderr, "%s\n", text.constData());
}

// The keyboard lives in the backend, which goes before the view does: the view must stop
// reaching it first.
class KeyboardLink {
 public:
  KeyboardLink(ViewWindow& view, KeyboardState& keyboard) : view_(view) {
    view_.SetKeyboard(&keyboard);
  }
  ~KeyboardLink() { view_.SetKeyboard(nullptr); }
  KeyboardLink(const KeyboardLink&) = delete;
  KeyboardLink& operator=(const KeyboardLink&) = delete;

 private:
  ViewWindow& view_;
};

// The program's icon in the sizes drawn at build time, for both windows.
QIcon ProgramIcon() {
  QIcon icon;
#ifdef ASCENTOR_HAVE_ICON
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
#endif
  return icon;
}

// --help, --version or a bad command line: printed, and the program ends at once.
int EndAtOnce(const ProgramCommand& command) {
  std::fputs(command.out.c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "ascentor: cannot write to the standard output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  std::fputs(command.err.c_str(), stderr);
  return *command.exitStatus;
}

}  // namespace

int main(int argc, char** argv) {
  ReportWriteFailuresAsErrors();
  // Read before any window: a bad option or file needs no display to be reported.
  const ProgramCommand command =
      ParseProgramCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (command.exitStatus) return EndAtOnce(command);
  SessionFiles files;
  if (std::string error; !files.Open(command.options, error)) {
    std::fprintf(stderr, "ascentor: %s\n", error.c_str());
    return 2;
  }
  filesNotStarted.store(&files);

  qInstallMessageHandler(OnQtMessage);
  // First of all, so that a stop asked for at any moment is seen; gone last. A program that
  // has not ended a little under a second after a stop request is ended by force.
  const std::unique_ptr<StopSignals> stopSignals =
      CatchStopSignals(std::chrono::milliseconds(800), "ascentor");
  // A forced end, and exit() called where the program cannot catch it (Qt's and Xlib's answer
  // to a lost X server), still finish the record.
  stopSignals->SetLastWords(EndSessionNow);
  std::atexit(EndSessionNow);

  QApplication application(argc, argv);
  // The desktop entry the windows belong to, and its icon on both of them.
  QGuiApplication::setDesktopFileName(QStringLiteral(ASCENTOR_APP_ID));
  QApplication::setWindowIcon(ProgramIcon());
  // The program never enters Qt's event loop and ends by itself, not with its last window.
  QApplication::setQuitOnLastWindowClosed(false);
  // Connected to the display: the files are this run's from here on.
  filesNotStarted.store(nullptr);
  if (std::string error; !files.Start(error)) {
    std::fprintf(stderr, "ascentor: %s\n", error.c_str());
    return 2;
  }

  SharedElevatorState elevatorState;
  ViewWindow view;
  ControlPanelWindow panel(elevatorState);
  StopRequests stops(*stopSignals, view);
  std::string failure;
  try {
    // The backend's OpenGL objects refer to the view, so it is released before the view.
    GlBackend backend;
    KeyboardLink link(view, backend.Keyboard());
    QtWindowSystem windows(view, panel);
    ProgramSession session(files, windows, view, panel, backend.Keyboard());
    SystemTickSource ticks;
    ViewProgram program(backend, session.Windows(), ticks, elevatorState);
    session.Observe(program);
    const int status = program.Run();
    std::string writeFailure;
    if (!session.End(writeFailure)) throw SessionFileError(writeFailure);
    return status;
  } catch (const SessionFileError& e) {
    // Said at once, with no box to wait on: the files are the command line's business.
    view.hide();
    panel.hide();
    std::fprintf(stderr, "ascentor: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "unknown error";
  }
  // Shown once every engine object is gone, so nothing else can fail meanwhile.
  view.hide();
  panel.hide();
  ShowRunTimeError(failure, stops);
  return 1;
}
