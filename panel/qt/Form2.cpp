#include "panel/qt/Form2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>

#include "elevator/Module1.h"
#include "panel/FloorRequest.h"

namespace {
constexpr int kLowestPosition = 1;
constexpr int kHighestPosition = 138;
}  // namespace

Form2::Form2(Module1& module1, QWidget* parent) : QWidget(parent), module1_(module1) {
  setWindowTitle(QStringLiteral("Ascentor 0.4 Alpha"));
  resize(312, 213);

  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(8, 8, 289, 105);
  Text1->setReadOnly(true);
  // Read-only, yet the report can still be selected and copied from the keyboard.
  Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Text1->setFocusPolicy(Qt::StrongFocus);
  Text1->setTabChangesFocus(true);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  Slider1 = new QSlider(Qt::Horizontal, this);
  Slider1->setObjectName(QStringLiteral("Slider1"));
  Slider1->setGeometry(8, 136, 289, 34);
  Slider1->setRange(kLowestPosition, kHighestPosition);
  Slider1->setSingleStep(1);
  Slider1->setPageStep(5);
  Slider1->setTickPosition(QSlider::TicksBelow);
  Slider1->setTickInterval(10);
  Slider1->setFocusPolicy(Qt::StrongFocus);

  Command1 = new QPushButton(QStringLiteral("Go"), this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(128, 176, 57, 25);
  Command1->setFocusPolicy(Qt::StrongFocus);

  Check1 = new QCheckBox(QStringLiteral("Sync"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check1->setGeometry(208, 176, 73, 25);
  Check1->setFocusPolicy(Qt::StrongFocus);

  setTabOrder(Text1, Slider1);
  setTabOrder(Slider1, Command1);
  setTabOrder(Command1, Check1);

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  ResetControls();
}

int Form2::Check1Value() { return Check1->isChecked() ? 1 : 0; }

void Form2::SetText1(const std::string& text) {
  // Replacing the text scrolls back to the top; a reader scrolled down stays where they were.
  QScrollBar* bar = Text1->verticalScrollBar();
  const int position = bar->value();
  Text1->setPlainText(QString::fromStdString(text));
  bar->setValue(position);
}

void Form2::ShowPanel() {
  if (!closed_) show();
}

void Form2::closeEvent(QCloseEvent* event) {
  // The program goes on without the panel: it leaves the screen for good, and from now on the
  // elevator reads a Sync box that is ticked again, as on a fresh panel.
  closed_ = true;
  ResetControls();
  event->accept();
}

void Form2::Command1_Click() { module1_.GotoFloor = FloorRequestFromSlider(Slider1->value()); }

void Form2::ResetControls() {
  Text1->clear();
  Slider1->setValue(kLowestPosition);
  Check1->setChecked(true);
}
