#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include "app/qt/QtWindowSystem.h"
#include "app/StopSignals.h"
#include "app/qt/StopRequests.h"
#include "app/qt/ViewWindow.h"
#include "elevator/SharedElevatorState.h"
#include "engine/KeyboardState.h"
#include "panel/qt/ControlPanelWindow.h"

namespace {

// sendEvent runs the window's handler before it returns, so callers can check the state on the
// next line without an event loop, and the event can live on the stack.
void SendKey(QWindow& window, QEvent::Type type, int key, bool autoRepeat = false) {
  QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
  QCoreApplication::sendEvent(&window, &event);
}

}  // namespace

class WindowSystemTest : public QObject {
  Q_OBJECT

 private slots:
  void ViewIsCentredWithItsCaptionAndSize();
  void KeysReachTheKeyboardStateWithoutRepeats();
  void LosingFocusReleasesEveryKey();
  void ClosingTheViewRunsTheHandlerAndCloses();
  void StopSignalBecomesACloseRequest();
  void EventProcessingDeliversDeferredDeletes();
  void ScreenshotGoesIntoTheUsersPicturesFolder();
  void ScreenshotPlaceIsToldOnStandardOutputAndThePanelsTooltip();
};

void WindowSystemTest::ViewIsCentredWithItsCaptionAndSize() {
  ViewWindow view;
  QCOMPARE(view.title(), QStringLiteral("Ascentor"));
  QCOMPARE(view.surfaceType(), QSurface::RasterGLSurface);
  view.ShowCentred();
  // Waits with the event loop running until the window is exposed; on a timeout the test stops
  // here instead of measuring a frame that is not yet placed.
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QCOMPARE(view.size(), QSize(696, 528));
  const QRect area = view.screen()->availableGeometry();
  // The frame, title bar and all, lies within the area, with equal margins on both sides to
  // within the odd pixel of an odd difference and the frame's own margins, which are not known
  // before the window is first shown.
  const QRect frame = view.frameGeometry();
  const QMargins own = view.frameMargins();
  const int left = frame.x() - area.x();
  // QRect's right() is x + width - 1, the last pixel inside, so subtracting two of them gives the
  // margin exactly: 1279 - 987 = 292 for a frame 696 wide at 292 on an area of 1280.
  const int right = area.right() - frame.right();
  const int top = frame.y() - area.y();
  const int bottom = area.bottom() - frame.bottom();
  QVERIFY2(left >= 0 && top >= 0, qPrintable(QString("%1 %2").arg(left).arg(top)));
  QVERIFY2(std::abs(left - right) <= 1 + own.left() + own.right(),
           qPrintable(QString("%1 %2").arg(left).arg(right)));
  QVERIFY2(std::abs(top - bottom) <= 1 + own.top() + own.bottom(),
           qPrintable(QString("%1 %2").arg(top).arg(bottom)));
}

void WindowSystemTest::KeysReachTheKeyboardStateWithoutRepeats() {
  KeyboardState keys;
  ViewWindow view;
  view.SetKeyboard(&keys);

  SendKey(view, QEvent::KeyPress, Qt::Key_Up);
  SendKey(view, QEvent::KeyPress, Qt::Key_2);
  QVERIFY(keys.IsHeld(200));
  QVERIFY(keys.IsHeld(3));
  // An auto-repeat pair must not let go of a key the user still holds.
  SendKey(view, QEvent::KeyRelease, Qt::Key_Up, true);
  SendKey(view, QEvent::KeyPress, Qt::Key_Up, true);
  QVERIFY(keys.IsHeld(200));
  SendKey(view, QEvent::KeyRelease, Qt::Key_Up);
  QVERIFY(!keys.IsHeld(200));
  QVERIFY(keys.IsHeld(3));
  // Keys the program does not poll leave the state alone.
  SendKey(view, QEvent::KeyPress, Qt::Key_A);
  for (int code = 0; code < KeyboardState::kCodes; ++code)
    if (code != 3 && code != 200) QVERIFY(!keys.IsHeld(code));
}

void WindowSystemTest::LosingFocusReleasesEveryKey() {
  KeyboardState keys;
  ViewWindow view;
  view.SetKeyboard(&keys);
  SendKey(view, QEvent::KeyPress, Qt::Key_Left);
  SendKey(view, QEvent::KeyPress, Qt::Key_Home);
  // Keys let go while another window has the focus send no release here, so losing it must clear
  // both; otherwise they would stay held.
  QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QCoreApplication::sendEvent(&view, &focusOut);
  QVERIFY(!keys.Poll(203));
  QVERIFY(!keys.Poll(199));
}

void WindowSystemTest::ClosingTheViewRunsTheHandlerAndCloses() {
  SharedElevatorState elevatorState;
  ViewWindow view;
  ControlPanelWindow panel(elevatorState);
  QtWindowSystem windows(view, panel);
  int closes = 0;
  windows.SetViewCloseHandler([&] { ++closes; });
  windows.ShowPanel();
  windows.ShowView();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QVERIFY(panel.isVisible());
  // QWindow has more than one base, so the pointer is turned into a QWindow* before the cast to
  // void* fixes the address.
  QCOMPARE(windows.ViewHandle(), static_cast<void*>(static_cast<QWindow*>(&view)));

  QVERIFY(view.close());
  QCOMPARE(closes, 1);
  QVERIFY(!view.isVisible());
  // The panel lives on without the view.
  QVERIFY(panel.isVisible());
}

void WindowSystemTest::StopSignalBecomesACloseRequest() {
  SharedElevatorState elevatorState;
  ViewWindow view;
  ControlPanelWindow panel(elevatorState);
  QtWindowSystem windows(view, panel);
  int closes = 0;
  windows.SetViewCloseHandler([&] { ++closes; });
  windows.ShowView();
  QVERIFY(QTest::qWaitForWindowExposed(&view));

  // Must come before the raise, as SIGTERM's default action would end the process. stops uses the
  // object behind stopSignals and is declared after it, so it is destroyed first.
  const auto stopSignals = CatchStopSignals(std::chrono::seconds(60), "window_system_test");
  StopRequests stops(*stopSignals, view);
  int stopped = 0;
  connect(&stops, &StopRequests::stopRequested, [&] { ++stopped; });
  std::raise(SIGTERM);
  QCOMPARE(closes, 0);  // nothing happens inside the signal handler
  // The request comes as a posted event, which the frame loop's event processing delivers.
  for (int i = 0; i < 500 && !stops.Requested(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // The loop above sleeps for up to 500 x 2 ms, about a second, and runs no events, so the request
  // has to be noted without this thread's event loop.
  QVERIFY(stops.Requested());
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  QCOMPARE(closes, 0);
  windows.ProcessEvents();
  QCOMPARE(closes, 1);
  QCOMPARE(stopped, 1);
  QVERIFY(!view.isVisible());
  windows.ProcessEvents();
  QCOMPARE(closes, 1);  // one signal, one request
}

void WindowSystemTest::EventProcessingDeliversDeferredDeletes() {
  SharedElevatorState elevatorState;
  ViewWindow view;
  ControlPanelWindow panel(elevatorState);
  QtWindowSystem windows(view, panel);
  bool deleted = false;
  auto* doomed = new QObject;
  connect(doomed, &QObject::destroyed, [&] { deleted = true; });
  // Qt's own processEvents() leaves deferred deletes waiting when no event loop runs, so
  // ProcessEvents has to see to them or such objects would pile up.
  doomed->deleteLater();
  windows.ProcessEvents();
  QVERIFY(deleted);
}

void WindowSystemTest::ScreenshotGoesIntoTheUsersPicturesFolder() {
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("HOME", home.path().toLocal8Bit());
  // On XDG desktops a user-dirs.dirs file in the config folder can name another pictures folder,
  // so this variable has to point into the temporary home as well.
  qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());

  SharedElevatorState elevatorState;
  ViewWindow view;
  ControlPanelWindow panel(elevatorState);
  QtWindowSystem windows(view, panel);
  const QString path = QString::fromStdString(windows.ScreenshotPath());

  // Put back before the checks, since a failing QCOMPARE returns at once and would leave the
  // temporary home in force.
  qputenv("HOME", oldHome);
  if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME"); else qputenv("XDG_CONFIG_HOME", oldConfig);

  const QFileInfo shot(path);
  QCOMPARE(shot.fileName(), QStringLiteral("shot.bmp"));
  QCOMPARE(shot.absolutePath(), home.path() + QStringLiteral("/Pictures"));
  // The temporary home started out empty, so getting the path has to create the folder too.
  QVERIFY2(QFileInfo(shot.absolutePath()).isDir(), qPrintable(path));
}

// One line on standard output a report, and the panel's tooltip; the status box and both
// windows' captions keep their texts.
void WindowSystemTest::ScreenshotPlaceIsToldOnStandardOutputAndThePanelsTooltip() {
  SharedElevatorState elevatorState;
  ViewWindow view;
  ControlPanelWindow panel(elevatorState);
  QtWindowSystem windows(view, panel);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  panel.SetStatusText("report");
  std::ostringstream out;
  {
    // Standard output into `out` while the report is made, and back however this ends.
    struct Capture {
      std::streambuf* old;
      ~Capture() { std::cout.rdbuf(old); }
    } capture{std::cout.rdbuf(out.rdbuf())};
    windows.ReportScreenshot("/home/user/Pictures/shot.bmp");
  }
  QCOMPARE(QString::fromStdString(out.str()),
           QStringLiteral("ascentor: screenshot saved to /home/user/Pictures/shot.bmp\n"));
  QCOMPARE(panel.toolTip(), QStringLiteral("Screenshot saved to /home/user/Pictures/shot.bmp"));
  // Shown at once, with no hover: the user is on the view.
  QTRY_VERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), panel.toolTip());
  // But not over the view itself, wherever the view stands: only as the hover tooltip then.
  QToolTip::hideText();
  QTRY_VERIFY(!QToolTip::isVisible());
  view.setGeometry(QRect(panel.mapToGlobal(QPoint(0, panel.height() - 20)), QSize(696, 528)));
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  panel.ShowScreenshotPlace(QStringLiteral("/home/user/Pictures/second.bmp"));
  QCOMPARE(panel.toolTip(), QStringLiteral("Screenshot saved to /home/user/Pictures/second.bmp"));
  QTest::qWait(200);
  QVERIFY(!QToolTip::isVisible());
  QCOMPARE(panel.statusBox->toPlainText(), QStringLiteral("report"));
  QCOMPARE(panel.windowTitle(), QStringLiteral("Ascentor 0.4 Alpha"));
  QCOMPARE(view.title(), QStringLiteral("Ascentor"));
}

QTEST_MAIN(WindowSystemTest)
#include "WindowSystemTest.moc"
