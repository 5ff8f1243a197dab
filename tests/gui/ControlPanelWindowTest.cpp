/*
 * Drives the elevator's control panel through its real widgets, with mouse and key events, and
 * checks both what the panel shows and what it writes to the shared elevator state. Each test
 * makes its own state and panel, so no request or setting carries over. The slider only chooses a
 * floor; a click on "Go" stores it in GotoFloor, where 0 means that nothing has been asked for.
 * Tests that need focus, scrolling or tooltips show the panel and wait for its exposure first.
 */
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextCursor>
#include <QToolTip>
#include <QtTest>

#include "elevator/SharedElevatorState.h"
#include "panel/qt/ControlPanelWindow.h"

// Qt Test finds the tests through the meta-object and runs each private slot as one, so a new test
// has to be declared here as well as defined.
class ControlPanelWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsWithItsCaptionLayoutAndSettings();
  void TabOrderRunsTextSliderGoSync();
  // Not a test itself: Qt Test pairs it by its name with the slot below and runs that once per
  // row. The two names must change together.
  void GoStoresTheFloorIndexOfTheSlider_data();
  void GoStoresTheFloorIndexOfTheSlider();
  void SecondClickReplacesTheFirstRequest();
  void SyncValueFollowsTheCheckBox();
  void SliderStepsByOneAndByFive();
  void NewTextKeepsTheScrollPosition();
  void SameTextIsNotLaidOutAgainButDropsTheSelection();
  void ClosedPanelStaysHiddenWithItsControlsReset();
  void DraggedSliderShowsTheFloorItWouldPick();
  void SliderMovedByKeysShowsItsFloorAndChangesNothingElse();
};

namespace {
// Sends the mouse to the slider as a user's drag does, the button held while it moves.
void Drag(QSlider* slider, QPoint from, QPoint to) {
  // The button is pressed here but not released, so that a caller can look at the slider in
  // mid-drag; the caller sends the release.
  QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
  const int steps = 10;
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on `to`: with i = 10 the whole
    // distance is added.
    const QPoint at = from + (to - from) * i / steps;
    // A move event has no button of its own, hence NoButton, but it must report the left button as
    // held to pass for a drag.
    QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
  }
}

// Asks the style where it draws the handle, since that depends on the style and on the slider's
// value. A press beside the handle would not take hold of it, and the drag would not work.
QPoint HandleCentre(QSlider* slider) {
  QStyleOptionSlider option;
  option.initFrom(slider);
  option.orientation = slider->orientation();
  option.minimum = slider->minimum();
  option.maximum = slider->maximum();
  // initFrom fills in only what all widgets share, so the range and position are set by hand;
  // without them the style would place the handle for some other value.
  option.sliderPosition = option.sliderValue = slider->value();
  return slider->style()
      ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
      .center();
}
}  // namespace

void ControlPanelWindowTest::StartsWithItsCaptionLayoutAndSettings() {
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  QCOMPARE(panel.windowTitle(), QStringLiteral("Ascentor 0.4 Alpha"));
  QCOMPARE(panel.size(), QSize(312, 213));

  QCOMPARE(panel.statusBox->geometry(), QRect(8, 8, 289, 105));
  QCOMPARE(panel.floorSlider->geometry(), QRect(8, 136, 289, 34));
  QCOMPARE(panel.goButton->geometry(), QRect(128, 176, 57, 25));
  QCOMPARE(panel.syncBox->geometry(), QRect(208, 176, 73, 25));

  QVERIFY(panel.statusBox->isReadOnly());
  QVERIFY(panel.statusBox->toPlainText().isEmpty());
  QCOMPARE(panel.statusBox->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(panel.floorSlider->orientation(), Qt::Horizontal);
  QCOMPARE(panel.floorSlider->minimum(), 1);
  QCOMPARE(panel.floorSlider->maximum(), 138);
  QCOMPARE(panel.floorSlider->value(), 1);
  QCOMPARE(panel.goButton->text(), QStringLiteral("Go"));
  QCOMPARE(panel.syncBox->text(), QStringLiteral("Sync"));
  QVERIFY(panel.syncBox->isChecked());
  // No request yet: the slider's own floors are -1 for the lobby and 2 upwards, so 0 cannot be
  // mistaken for one of them.
  QCOMPARE(elevatorState.GotoFloor, std::int16_t{0});
}

void ControlPanelWindowTest::TabOrderRunsTextSliderGoSync() {
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  panel.activateWindow();
  // The walk starts in the text box, so the first Tab must leave the box rather than be typed into
  // it. The fourth Tab comes back to it, which shows that the order is a closed ring.
  panel.statusBox->setFocus();
  const QList<QWidget*> expected = {panel.floorSlider, panel.goButton, panel.syncBox, panel.statusBox};
  for (QWidget* next : expected) {
    // The key goes to whichever widget has the focus now, so a wrong stop is caught at the very
    // step where it happens.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
}

void ControlPanelWindowTest::GoStoresTheFloorIndexOfTheSlider_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("floor");
  // The first position is the exception: it stands for the lobby, stored as -1. The other rows
  // expect the position itself, up to the slider's end at 138.
  QTest::newRow("lobby") << 1 << -1;
  QTest::newRow("storey 2") << 2 << 2;
  QTest::newRow("storey 75") << 75 << 75;
  QTest::newRow("top roof") << 138 << 138;
}

void ControlPanelWindowTest::GoStoresTheFloorIndexOfTheSlider() {
  QFETCH(int, position);
  QFETCH(int, floor);
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  panel.floorSlider->setValue(position);
  QTest::mouseClick(panel.goButton, Qt::LeftButton);
  // The stored floor is widened to int to match the type of the data column.
  QCOMPARE(int{elevatorState.GotoFloor}, floor);
}

void ControlPanelWindowTest::SecondClickReplacesTheFirstRequest() {
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  panel.SetStatusText("report");
  panel.floorSlider->setValue(40);
  QTest::mouseClick(panel.goButton, Qt::LeftButton);
  panel.floorSlider->setValue(3);
  QTest::mouseClick(panel.goButton, Qt::LeftButton);
  // There is room for one request, not a queue: 40 is overwritten by 3. No elevator runs here that
  // could have taken the first one in between.
  QCOMPARE(int{elevatorState.GotoFloor}, 3);
  // The click changes nothing on the panel itself.
  QCOMPARE(panel.statusBox->toPlainText(), QStringLiteral("report"));
  QCOMPARE(panel.floorSlider->value(), 3);
  QVERIFY(panel.goButton->isEnabled());
}

void ControlPanelWindowTest::SyncValueFollowsTheCheckBox() {
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  QVERIFY(panel.SyncTicked());
  QTest::mouseClick(panel.syncBox, Qt::LeftButton);
  QVERIFY(!panel.SyncTicked());
  QTest::mouseClick(panel.syncBox, Qt::LeftButton);
  QVERIFY(panel.SyncTicked());
}

void ControlPanelWindowTest::SliderStepsByOneAndByFive() {
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  QTest::keyClick(panel.floorSlider, Qt::Key_Right);
  QCOMPARE(panel.floorSlider->value(), 2);
  // A page is five positions, so 2 becomes 7.
  QTest::keyClick(panel.floorSlider, Qt::Key_PageUp);
  QCOMPARE(panel.floorSlider->value(), 7);
  QTest::keyClick(panel.floorSlider, Qt::Key_End);
  QCOMPARE(panel.floorSlider->value(), 138);
  // At the end of the range a page has nowhere to go: the value stays at 138 instead of reaching
  // 143.
  QTest::keyClick(panel.floorSlider, Qt::Key_PageUp);
  QCOMPARE(panel.floorSlider->value(), 138);
}

void ControlPanelWindowTest::NewTextKeepsTheScrollPosition() {
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Line " + std::to_string(i) + "\r\n";
  panel.SetStatusText(text);
  // Forty line ends make 41 blocks, the last one empty. Counting "\r" and "\n" apart would give
  // 81.
  QCOMPARE(panel.statusBox->document()->blockCount(), 41);  // "\r\n" separates lines, once each

  QScrollBar* bar = panel.statusBox->verticalScrollBar();
  // Makes sure that the text is long enough to scroll to 10. Otherwise the bar would stop short,
  // and the check that the position is kept would fail for the wrong reason.
  QVERIFY(bar->maximum() > 10);
  bar->setValue(10);
  panel.SetStatusText(text + "more");
  QCOMPARE(bar->value(), 10);
  QVERIFY(panel.statusBox->toPlainText().endsWith(QStringLiteral("more")));
  // The whole text is replaced, not appended to.
  panel.SetStatusText("short");
  QCOMPARE(panel.statusBox->toPlainText(), QStringLiteral("short"));
}

// A still frame writes the report it wrote before: the box is left alone, so the reader's
// selection and scroll position stand and nothing is laid out again.
void ControlPanelWindowTest::SameTextIsNotLaidOutAgainButDropsTheSelection() {
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Line " + std::to_string(i) + "\r\n";
  panel.SetStatusText(text);
  // The document's revision grows when its content changes, so an equal number after the second
  // call shows that the text was not written again, which comparing the text could not tell.
  const int revision = panel.statusBox->document()->revision();
  QTextCursor selection = panel.statusBox->textCursor();
  // The first call moves cursor and anchor to 3, the second only the cursor, which selects from 3
  // to 12, across the first line break.
  selection.setPosition(3);
  selection.setPosition(12, QTextCursor::KeepAnchor);
  panel.statusBox->setTextCursor(selection);
  QScrollBar* bar = panel.statusBox->verticalScrollBar();
  // Set after the selection, so that placing the cursor cannot move the view afterwards.
  bar->setValue(7);

  panel.SetStatusText(text);
  QCOMPARE(panel.statusBox->document()->revision(), revision);
  QCOMPARE(bar->value(), 7);
  // As when the text was written again: the selection is gone, the cursor back at the start.
  QVERIFY(!panel.statusBox->textCursor().hasSelection());
  // The cursor returns to the start while the view stays scrolled to 7: resetting it must not
  // bring the first line back into sight.
  QCOMPARE(panel.statusBox->textCursor().position(), 0);

  // A change is written, and the scroll position still kept.
  panel.SetStatusText(text + "more");
  QVERIFY(panel.statusBox->document()->revision() != revision);
  QCOMPARE(bar->value(), 7);
  QVERIFY(panel.statusBox->toPlainText().endsWith(QStringLiteral("more")));
}

void ControlPanelWindowTest::ClosedPanelStaysHiddenWithItsControlsReset() {
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  panel.ShowPanel();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  panel.SetStatusText("report");
  panel.floorSlider->setValue(50);
  // Text, slider, tick and request are all moved off their starting values before the close, so
  // each check below can tell a reset from something never changed.
  QTest::mouseClick(panel.syncBox, Qt::LeftButton);
  QTest::mouseClick(panel.goButton, Qt::LeftButton);

  QVERIFY(panel.close());
  QVERIFY(!panel.isVisible());
  QVERIFY(panel.statusBox->toPlainText().isEmpty());
  // The emptied box takes the report it held before the close again.
  panel.SetStatusText("report");
  // A panel that compared the new report only with the last one it was given would find them equal
  // and leave the box empty.
  QCOMPARE(panel.statusBox->toPlainText(), QStringLiteral("report"));
  QCOMPARE(panel.floorSlider->value(), 1);
  QVERIFY(panel.SyncTicked());
  // The request made before the close stands; the elevator goes on with it.
  QCOMPARE(int{elevatorState.GotoFloor}, 50);

  // Closing is final for this panel: a later ShowPanel does not bring it back.
  panel.ShowPanel();
  QVERIFY(!panel.isVisible());
  // The frame loop keeps writing its report into the hidden panel.
  panel.SetStatusText("next frame");
  QCOMPARE(panel.statusBox->toPlainText(), QStringLiteral("next frame"));
}

// A drag to x = 100 of the 289-pixel slider lands about a third of the way along its 138
// positions; while the button is held the tooltip at the handle names that very position,
// in the slider's numbering, and the hover tooltip keeps it after the release.
void ControlPanelWindowTest::DraggedSliderShowsTheFloorItWouldPick() {
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  QCOMPARE(panel.floorSlider->toolTip(), QStringLiteral("Floor 1 (the lobby)"));
  const QPoint from = HandleCentre(panel.floorSlider);
  Drag(panel.floorSlider, from, QPoint(100, from.y()));
  const int position = panel.floorSlider->value();
  // A range, not one number, because the handle's width and the style's margins shift the result.
  // By plain proportion, x = 100 gives 1 + 137 * 100 / 289, about 48.
  QVERIFY2(position > 30 && position < 60, qPrintable(QString::number(position)));
  // The button is still down here, so this is the tooltip shown during the drag. The check is
  // repeated for a while because the tooltip may not be up at once.
  QTRY_VERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), QStringLiteral("Floor %1").arg(position));
  // Released where the drag ended, so the release itself does not move the slider.
  QTest::mouseRelease(panel.floorSlider, Qt::LeftButton, Qt::NoModifier, QPoint(100, from.y()));
  QCOMPARE(panel.floorSlider->toolTip(), QStringLiteral("Floor %1").arg(position));
  QCOMPARE(int{elevatorState.GotoFloor}, 0);  // only "Go" asks for a floor
  QTest::mouseClick(panel.goButton, Qt::LeftButton);
  // The position is above 30, clear of the lobby's special case, so the floor stored equals the
  // number shown.
  QCOMPARE(int{elevatorState.GotoFloor}, position);
}

void ControlPanelWindowTest::SliderMovedByKeysShowsItsFloorAndChangesNothingElse() {
  SharedElevatorState elevatorState;
  ControlPanelWindow panel(elevatorState);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  panel.activateWindow();
  panel.SetStatusText("report");
  panel.floorSlider->setFocus();
  QTRY_VERIFY(panel.floorSlider->hasFocus());
  // The keys build on one another: End goes to 138, Left to 137, a page down to 132 and Home to 1.
  // Both ends carry a name after the number, the floors between them only the number.
  const struct {
    Qt::Key key;
    const char* shown;
  } steps[] = {{Qt::Key_End, "Floor 138 (the roof)"}, {Qt::Key_Left, "Floor 137"},
               {Qt::Key_PageDown, "Floor 132"}, {Qt::Key_Home, "Floor 1 (the lobby)"}};
  for (const auto& step : steps) {
    QTest::keyClick(panel.floorSlider, step.key);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString::fromLatin1(step.shown));
    QCOMPARE(panel.floorSlider->toolTip(), QString::fromLatin1(step.shown));
  }
  QCOMPARE(panel.statusBox->toPlainText(), QStringLiteral("report"));
  QCOMPARE(panel.windowTitle(), QStringLiteral("Ascentor 0.4 Alpha"));
  // Even after passing four floors the slider has asked for none of them.
  QCOMPARE(int{elevatorState.GotoFloor}, 0);
}

// Supplies main() with a QApplication, which widgets need, and runs the slots. The include after
// it brings in the meta-object code, which has to be compiled here because the Q_OBJECT class is
// defined in a source file, not a header.
QTEST_MAIN(ControlPanelWindowTest)
#include "ControlPanelWindowTest.moc"
