#pragma once
#include <string>

#include <QWidget>

#include "panel/PanelControls.h"

class QCheckBox;
class QCloseEvent;
class QPlainTextEdit;
class QPushButton;
class QSlider;
struct SharedElevatorState;

// The control panel: the status box, the floor slider, "Go" and "Sync".
class ControlPanelWindow : public QWidget, public PanelControls {
  Q_OBJECT

 public:
  explicit ControlPanelWindow(SharedElevatorState& elevatorState, QWidget* parent = nullptr);

  bool SyncTicked() override;
  void SetStatusText(const std::string& text) override;

  // Says where the last screenshot went, as the panel's tooltip, shown at once.
  void ShowScreenshotPlace(const QString& path);

  // Shows the panel unless the user has closed it: once closed it stays off screen.
  void ShowPanel();
  bool WasClosed() const { return closed_; }

  QPlainTextEdit* statusBox = nullptr;
  QSlider* floorSlider = nullptr;
  QPushButton* goButton = nullptr;
  QCheckBox* syncBox = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // "Go": the slider's floor becomes the request.
  void GoClicked();
  void ResetControls();
  void ShowSliderFloor();

  SharedElevatorState& elevatorState_;
  std::string shownText_;  // what statusBox holds, as last given
  bool closed_ = false;
};
