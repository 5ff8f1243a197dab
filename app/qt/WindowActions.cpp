/*
 * Plays user actions on the real widgets, so their usual signals fire.
 */
#include "app/qt/WindowActions.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSlider>

#include "app/qt/ViewWindow.h"
#include "panel/qt/ControlPanelWindow.h"

void WindowActions::Go(int sliderPosition) {
  if (panel_.WasClosed()) return;
  // Set before the click, because handlers of the click read the slider's position.
  panel_.floorSlider->setValue(sliderPosition);
  panel_.goButton->click();
}

void WindowActions::Sync(int value) {
  // Only 1 ticks the box; other values untick it.
  if (!panel_.WasClosed()) panel_.syncBox->setChecked(value == 1);
}

void WindowActions::ClosePanel() {
  if (!panel_.WasClosed()) panel_.close();
}

void WindowActions::CloseView() { view_.RequestClose(); }
