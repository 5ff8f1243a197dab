#pragma once
#include <QObject>

class ControlPanelWindow;
class UserActions;

// Tells `listener` what the user does on the control panel, as it happens: every "Go" click
// with the slider's position, every change of "Sync", and the panel's close. The settings a
// closed panel goes back to are nobody's doing and are not told.
class PanelListener : public QObject {
 public:
  PanelListener(ControlPanelWindow& panel, UserActions& listener);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ControlPanelWindow& panel_;
  UserActions& listener_;
};
