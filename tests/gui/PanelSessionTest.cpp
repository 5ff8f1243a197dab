// The real control panel as a recording hears it and as a replay drives it.
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <string>
#include <vector>

#include "app/qt/PanelListener.h"
#include "app/qt/ViewWindow.h"
#include "app/qt/WindowActions.h"
#include "app/session/UserActions.h"
#include "elevator/SharedElevatorState.h"
#include "panel/qt/ControlPanelWindow.h"

namespace {
// Writes down what it hears, in the script's words.
struct Heard : UserActions {
  // Kept in the order heard, so one comparison checks the calls, their order and that nothing else
  // came in.
  std::vector<std::string> lines;
  void Go(int position) override { lines.push_back("go " + std::to_string(position)); }
  void Sync(int value) override { lines.push_back("sync " + std::to_string(value)); }
  void ClosePanel() override { lines.push_back("close-panel"); }
  void CloseView() override { lines.push_back("close-view"); }
};
}  // namespace

class PanelSessionTest : public QObject {
  Q_OBJECT

 private slots:
  void ARecordingHearsEveryGoSyncAndTheClose();
  void AReplayUsesThePanelsOwnControls();
  void AReplayDoesNothingOnAClosedPanel();
};

void PanelSessionTest::ARecordingHearsEveryGoSyncAndTheClose() {
  SharedElevatorState state;
  ControlPanelWindow panel(state);
  panel.show();
  Heard heard;
  PanelListener listener(panel, heard);
  // Moving the slider is not recorded by itself; its position is heard only as part of the "go"
  // that follows.
  panel.floorSlider->setValue(10);
  QTest::mouseClick(panel.goButton, Qt::LeftButton);
  QTest::mouseClick(panel.syncBox, Qt::LeftButton);  // unticked
  QTest::mouseClick(panel.goButton, Qt::LeftButton);
  panel.close();  // its controls go back to their settings: "Sync" ticked again, by nobody
  // The second close finds the panel already closed and must not add another "close-panel".
  panel.close();
  // There is no "sync 1" at the end: the reset on closing is not taken for a user's click.
  QCOMPARE(heard.lines, (std::vector<std::string>{"go 10", "sync 0", "go 10", "close-panel"}));
  QCOMPARE(state.GotoFloor, std::int16_t{10});
}

void PanelSessionTest::AReplayUsesThePanelsOwnControls() {
  SharedElevatorState state;
  ControlPanelWindow panel(state);
  ViewWindow view;
  panel.show();
  WindowActions actions(view, panel);
  actions.Go(7);
  QCOMPARE(panel.floorSlider->value(), 7);
  QCOMPARE(state.GotoFloor, std::int16_t{7});
  // Go takes a slider position, not a floor, so 1 ends up as -1 just as it does with the mouse.
  actions.Go(1);
  QCOMPARE(state.GotoFloor, std::int16_t{-1});
  actions.Sync(0);
  QVERIFY(!panel.syncBox->isChecked());
  QVERIFY(!panel.SyncTicked());
  actions.ClosePanel();
  QVERIFY(panel.WasClosed());
  // Sync(0) had unticked the box, so this tick comes from the reset on closing.
  QVERIFY(panel.SyncTicked());
}

void PanelSessionTest::AReplayDoesNothingOnAClosedPanel() {
  SharedElevatorState state;
  ControlPanelWindow panel(state);
  ViewWindow view;
  panel.show();
  panel.close();
  // Built after the close, so the closed state has to be read from the panel itself.
  WindowActions actions(view, panel);
  actions.Go(40);
  actions.Sync(0);
  // Still the starting 0: the replayed "go 40" did not reach the state.
  QCOMPARE(state.GotoFloor, std::int16_t{0});
  QVERIFY(panel.SyncTicked());
  QVERIFY(!panel.isVisible());
}

QTEST_MAIN(PanelSessionTest)
#include "PanelSessionTest.moc"
