/*
 * Checks the Form2 panel by working its widgets as a user would and reading the result from the
 * Module1 object it was given. A click on Command1 carries the slider's position into GotoFloor,
 * while SetText1 brings text the other way, into the box. Each test makes its own pair of objects,
 * with the Module1 first because the panel is constructed on it. Closing is tested last: it resets
 * the controls but leaves the request in Module1.
 */
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>

#include "elevator/Module1.h"
#include "panel/qt/Form2.h"

// The slots are found by name through Qt's meta-object system, so a new test has to be declared
// here under private slots to be run.
class Form2Test : public QObject {
  Q_OBJECT

 private slots:
  void StartsWithItsCaptionLayoutAndSettings();
  void TabOrderRunsTextSliderGoSync();
  void GoStoresTheFloorIndexOfTheSlider_data();
  void GoStoresTheFloorIndexOfTheSlider();
  void SecondClickReplacesTheFirstRequest();
  void SyncValueFollowsTheCheckBox();
  void SliderStepsByOneAndByFive();
  void NewTextKeepsTheScrollPosition();
  void ClosedPanelStaysHiddenWithItsControlsReset();
};

void Form2Test::StartsWithItsCaptionLayoutAndSettings() {
  Module1 module1;
  Form2 panel(module1);
  QCOMPARE(panel.windowTitle(), QStringLiteral("Ascentor 0.4 Alpha"));
  QCOMPARE(panel.size(), QSize(312, 213));

  QCOMPARE(panel.Text1->geometry(), QRect(8, 8, 289, 105));
  QCOMPARE(panel.Slider1->geometry(), QRect(8, 136, 289, 34));
  QCOMPARE(panel.Command1->geometry(), QRect(128, 176, 57, 25));
  QCOMPARE(panel.Check1->geometry(), QRect(208, 176, 73, 25));

  QVERIFY(panel.Text1->isReadOnly());
  QVERIFY(panel.Text1->toPlainText().isEmpty());
  QCOMPARE(panel.Text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(panel.Slider1->orientation(), Qt::Horizontal);
  QCOMPARE(panel.Slider1->minimum(), 1);
  QCOMPARE(panel.Slider1->maximum(), 138);
  QCOMPARE(panel.Slider1->value(), 1);
  QCOMPARE(panel.Command1->text(), QStringLiteral("Go"));
  QCOMPARE(panel.Check1->text(), QStringLiteral("Sync"));
  QVERIFY(panel.Check1->isChecked());
  // Still 0 although the slider shows 1: the slider's starting position is not a request.
  QCOMPARE(module1.GotoFloor, Integer{0});
}

void Form2Test::TabOrderRunsTextSliderGoSync() {
  Module1 module1;
  Form2 panel(module1);
  panel.show();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  panel.activateWindow();
  // Sets a known starting point, since the first Tab is sent to whatever has the focus.
  panel.Text1->setFocus();
  const QList<QWidget*> expected = {panel.Slider1, panel.Command1, panel.Check1, panel.Text1};
  for (QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // QCOMPARE leaves the test at the first mismatch, so a wrong step is reported where it happens
    // and the later keys are not sent.
    QCOMPARE(QApplication::focusWidget(), next);
  }
}

void Form2Test::GoStoresTheFloorIndexOfTheSlider_data() {
  // The column names must match those that QFETCH reads in the test below, and the types must
  // match too.
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("floor");
  // Position 1 is stored as -1, not as 1. The rows for 2 and 138 check both ends of the range that
  // is stored unchanged.
  QTest::newRow("lobby") << 1 << -1;
  QTest::newRow("storey 2") << 2 << 2;
  QTest::newRow("storey 75") << 75 << 75;
  QTest::newRow("top roof") << 138 << 138;
}

void Form2Test::GoStoresTheFloorIndexOfTheSlider() {
  QFETCH(int, position);
  QFETCH(int, floor);
  Module1 module1;
  Form2 panel(module1);
  panel.Slider1->setValue(position);
  QTest::mouseClick(panel.Command1, Qt::LeftButton);
  QCOMPARE(int{module1.GotoFloor}, floor);
}

// GotoFloor holds one request and no queue: after clicks at 40 and then at 3, only 3 is left.
void Form2Test::SecondClickReplacesTheFirstRequest() {
  Module1 module1;
  Form2 panel(module1);
  panel.SetText1("report");
  panel.Slider1->setValue(40);
  QTest::mouseClick(panel.Command1, Qt::LeftButton);
  panel.Slider1->setValue(3);
  QTest::mouseClick(panel.Command1, Qt::LeftButton);
  QCOMPARE(int{module1.GotoFloor}, 3);
  // The click changes nothing on the panel itself.
  QCOMPARE(panel.Text1->toPlainText(), QStringLiteral("report"));
  QCOMPARE(panel.Slider1->value(), 3);
  QVERIFY(panel.Command1->isEnabled());
}

void Form2Test::SyncValueFollowsTheCheckBox() {
  Module1 module1;
  Form2 panel(module1);
  // The value is a number, 1 for ticked and 0 for unticked, and the box starts ticked.
  QCOMPARE(panel.Check1Value(), 1);
  QTest::mouseClick(panel.Check1, Qt::LeftButton);
  QCOMPARE(panel.Check1Value(), 0);
  QTest::mouseClick(panel.Check1, Qt::LeftButton);
  QCOMPARE(panel.Check1Value(), 1);
}

void Form2Test::SliderStepsByOneAndByFive() {
  Module1 module1;
  Form2 panel(module1);
  QTest::keyClick(panel.Slider1, Qt::Key_Right);
  QCOMPARE(panel.Slider1->value(), 2);
  // A page is 5 positions, so 2 becomes 7. At 138 the same key changes nothing, because the slider
  // holds its value within its range.
  QTest::keyClick(panel.Slider1, Qt::Key_PageUp);
  QCOMPARE(panel.Slider1->value(), 7);
  QTest::keyClick(panel.Slider1, Qt::Key_End);
  QCOMPARE(panel.Slider1->value(), 138);
  QTest::keyClick(panel.Slider1, Qt::Key_PageUp);
  QCOMPARE(panel.Slider1->value(), 138);
}

void Form2Test::NewTextKeepsTheScrollPosition() {
  Module1 module1;
  Form2 panel(module1);
  panel.show();
  // The scroll bar gets its range from the laid-out text and the box's visible height, so the
  // window is shown before the bar is used.
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Line " + std::to_string(i) + "\r\n";
  panel.SetText1(text);
  QCOMPARE(panel.Text1->document()->blockCount(), 41);  // "\r\n" separates lines, once each

  QScrollBar* bar = panel.Text1->verticalScrollBar();
  QVERIFY(bar->maximum() > 10);
  bar->setValue(10);
  // The addition lands in the empty block after the last line ending, so the number of lines stays
  // the same and position 10 means the same line.
  panel.SetText1(text + "more");
  QCOMPARE(bar->value(), 10);
  QVERIFY(panel.Text1->toPlainText().endsWith(QStringLiteral("more")));
  // The whole text is replaced, not appended to.
  panel.SetText1("short");
  QCOMPARE(panel.Text1->toPlainText(), QStringLiteral("short"));
}

void Form2Test::ClosedPanelStaysHiddenWithItsControlsReset() {
  Module1 module1;
  Form2 panel(module1);
  panel.ShowPanel();
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  panel.SetText1("report");
  // Each control is given a value other than its first one, and the request is sent before
  // closing, so that the reset and the surviving request can be told apart.
  panel.Slider1->setValue(50);
  QTest::mouseClick(panel.Check1, Qt::LeftButton);
  QTest::mouseClick(panel.Command1, Qt::LeftButton);

  QVERIFY(panel.close());
  QVERIFY(!panel.isVisible());
  QVERIFY(panel.Text1->toPlainText().isEmpty());
  // The slider goes back to 1 without a request: GotoFloor is still 50 below, not -1.
  QCOMPARE(panel.Slider1->value(), 1);
  QCOMPARE(panel.Check1Value(), 1);
  // The request made before the close stands; the elevator goes on with it.
  QCOMPARE(int{module1.GotoFloor}, 50);

  panel.ShowPanel();
  // A closed panel cannot be brought back with ShowPanel, yet it still accepts text.
  QVERIFY(!panel.isVisible());
  // The frame loop keeps writing its report into the hidden panel.
  panel.SetText1("next frame");
  QCOMPARE(panel.Text1->toPlainText(), QStringLiteral("next frame"));
}

QTEST_MAIN(Form2Test)
#include "Form2Test.moc"
