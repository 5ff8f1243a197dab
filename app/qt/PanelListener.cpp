/*
 * Turns the panel's widget signals and its close event into calls on a UserActions.
 */
#include "app/qt/PanelListener.h"

#include <QCheckBox>
#include <QEvent>
#include <QPushButton>
#include <QSlider>

#include "app/session/UserActions.h"
#include "panel/qt/ControlPanelWindow.h"

PanelListener::PanelListener(ControlPanelWindow& panel, UserActions& listener)
    : panel_(panel), listener_(listener) {
  connect(panel.goButton, &QPushButton::clicked, this,
          [this] { listener_.Go(panel_.floorSlider->value()); });
  connect(panel.syncBox, &QCheckBox::toggled, this, [this](bool ticked) {
    // Controls put back after closing may toggle this box again; the WasClosed() test keeps that
    // from being told as a user's change.
    if (!panel_.WasClosed()) listener_.Sync(ticked ? 1 : 0);
  });
  // Seen before the panel's own close handler, which puts the controls back.
  panel.installEventFilter(this);
}

bool PanelListener::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &panel_ && event->type() == QEvent::Close && !panel_.WasClosed())
    listener_.ClosePanel();
  // False lets the close event go on to the panel itself.
  return false;
}
