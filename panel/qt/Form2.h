#pragma once
#include <string>

#include <QWidget>

#include "panel/PanelControls.h"

class QCheckBox;
class QCloseEvent;
class QPlainTextEdit;
class QPushButton;
class QSlider;
struct Module1;

// The control panel: the status box, the floor slider, "Go" and "Sync".
class Form2 : public QWidget, public PanelControls {
  Q_OBJECT

 public:
  explicit Form2(Module1& module1, QWidget* parent = nullptr);

  int Check1Value() override;
  void SetText1(const std::string& text) override;

  // Shows the panel unless the user has closed it: once closed it stays off screen.
  void ShowPanel();
  bool WasClosed() const { return closed_; }

  QPlainTextEdit* Text1 = nullptr;
  QSlider* Slider1 = nullptr;
  QPushButton* Command1 = nullptr;
  QCheckBox* Check1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Command1_Click();
  void ResetControls();

  Module1& module1_;
  bool closed_ = false;
};
