#include "panel/qt/ControlPanelWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextCursor>
#include <QToolTip>

#include "elevator/SharedElevatorState.h"
#include "panel/FloorRequest.h"

ControlPanelWindow::ControlPanelWindow(SharedElevatorState& elevatorState, QWidget* parent) : QWidget(parent), elevatorState_(elevatorState) {
  setWindowTitle(QStringLiteral("Ascentor 0.4 Alpha"));
  resize(312, 213);

  statusBox = new QPlainTextEdit(this);
  statusBox->setObjectName(QStringLiteral("statusBox"));
  statusBox->setGeometry(8, 8, 289, 105);
  statusBox->setReadOnly(true);
  // Read-only, yet the report can still be selected and copied from the keyboard.
  statusBox->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  statusBox->setFocusPolicy(Qt::StrongFocus);
  statusBox->setTabChangesFocus(true);
  statusBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  statusBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  floorSlider = new QSlider(Qt::Horizontal, this);
  floorSlider->setObjectName(QStringLiteral("floorSlider"));
  floorSlider->setGeometry(8, 136, 289, 34);
  floorSlider->setRange(kLowestSliderPosition, kHighestSliderPosition);
  floorSlider->setSingleStep(1);
  floorSlider->setPageStep(5);
  floorSlider->setTickPosition(QSlider::TicksBelow);
  floorSlider->setTickInterval(10);
  floorSlider->setFocusPolicy(Qt::StrongFocus);

  goButton = new QPushButton(QStringLiteral("Go"), this);
  goButton->setObjectName(QStringLiteral("goButton"));
  goButton->setGeometry(128, 176, 57, 25);
  goButton->setFocusPolicy(Qt::StrongFocus);

  syncBox = new QCheckBox(QStringLiteral("Sync"), this);
  syncBox->setObjectName(QStringLiteral("syncBox"));
  syncBox->setGeometry(208, 176, 73, 25);
  syncBox->setFocusPolicy(Qt::StrongFocus);

  setTabOrder(statusBox, floorSlider);
  setTabOrder(floorSlider, goButton);
  setTabOrder(goButton, syncBox);

  connect(goButton, &QPushButton::clicked, this, [this] { GoClicked(); });
  // Moving the slider does nothing by itself; it only shows which floor "Go" would ask for.
  connect(floorSlider, &QSlider::valueChanged, this, [this] { ShowSliderFloor(); });
  ResetControls();
}

bool ControlPanelWindow::SyncTicked() { return syncBox->isChecked(); }

void ControlPanelWindow::SetStatusText(const std::string& text) {
  // The report is the same from frame to frame while nothing moves: laying the same text out
  // again would cost more than all the rest of a still frame.
  // Replacing the text also dropped any selection and put the cursor at the start; a same text
  // does the same, so the box behaves as if it had been given the text again.
  QScrollBar* bar = statusBox->verticalScrollBar();
  const int position = bar->value();
  if (text == shownText_) {
    if (statusBox->textCursor().hasSelection() || statusBox->textCursor().position() != 0) {
      QTextCursor start = statusBox->textCursor();
      start.setPosition(0);
      statusBox->setTextCursor(start);
      bar->setValue(position);
    }
    return;
  }
  shownText_ = text;
  // Replacing the text scrolls back to the top; a reader scrolled down stays where they were.
  statusBox->setPlainText(QString::fromStdString(text));
  bar->setValue(position);
}

void ControlPanelWindow::ShowPanel() {
  if (!closed_) show();
}

void ControlPanelWindow::closeEvent(QCloseEvent* event) {
  // The program goes on without the panel: it leaves the screen for good, and from now on the
  // elevator reads a Sync box that is ticked again, as on a fresh panel.
  closed_ = true;
  ResetControls();
  event->accept();
}

void ControlPanelWindow::GoClicked() {
  elevatorState_.GotoFloor = FloorRequestFromSlider(floorSlider->value());
}

// Popped up at once along the panel's foot for a few seconds, while the user is on the view, and
// kept as the panel's hover tooltip after. It does not pop up over another of the program's
// windows: over the 3D view it would hide what the user is looking at.
void ControlPanelWindow::ShowScreenshotPlace(const QString& path) {
  const QString text = QStringLiteral("Screenshot saved to %1").arg(path);
  setToolTip(text);
  if (!isVisible()) return;
  const QPoint at = mapToGlobal(QPoint(8, height() - 8));
  // The tip's place, a little larger than its text with the style's margins.
  const QRect tip(at, QFontMetrics(QToolTip::font()).size(0, text) + QSize(16, 12));
  for (const QWindow* window : QGuiApplication::topLevelWindows()) {
    if (!window->isVisible() || window == windowHandle() || window->type() == Qt::ToolTip)
      continue;
    if (window->frameGeometry().intersects(tip)) return;
  }
  QToolTip::showText(at, text, this, {}, 4000);
}

// The floor as the slider's tooltip, shown at once above the handle while the user moves it
// (dragging, the keys, a click on the groove), and kept for a hover after.
void ControlPanelWindow::ShowSliderFloor() {
  const QString name = QString::fromStdString(SliderFloorName(floorSlider->value()));
  floorSlider->setToolTip(name);
  const bool moving = floorSlider->isSliderDown() || floorSlider->hasFocus();
  if (!moving || !floorSlider->isVisible()) return;
  QStyleOptionSlider option;
  option.initFrom(floorSlider);
  option.orientation = floorSlider->orientation();
  option.minimum = floorSlider->minimum();
  option.maximum = floorSlider->maximum();
  option.sliderPosition = floorSlider->value();
  option.sliderValue = floorSlider->value();
  const QRect handle = floorSlider->style()->subControlRect(QStyle::CC_Slider, &option,
                                                            QStyle::SC_SliderHandle, floorSlider);
  QToolTip::showText(floorSlider->mapToGlobal(handle.topLeft()), name, floorSlider);
}

void ControlPanelWindow::ResetControls() {
  statusBox->clear();
  shownText_.clear();
  floorSlider->setValue(kLowestSliderPosition);
  ShowSliderFloor();  // also when the slider was there already
  syncBox->setChecked(true);
}
