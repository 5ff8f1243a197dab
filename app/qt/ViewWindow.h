#pragma once
#include <functional>
#include <memory>

#include <QWindow>

#include "app/qt/ScanCodes.h"

class KeyboardState;
class QBackingStore;
class QString;

// The 3D view: a window the engine renders into with OpenGL, on which start-up first prints
// its progress lines with plain raster painting.
class ViewWindow : public QWindow {
  Q_OBJECT

 public:
  ViewWindow();
  ~ViewWindow() override;

  // Where key presses and releases go; null drops them.
  void SetKeyboard(KeyboardState* keyboard) { keyboard_ = keyboard; }
  void SetCloseHandler(std::function<void()> handler) { onClose_ = std::move(handler); }

  // Centres the window on the screen's available area, its title bar within the area, and
  // shows it.
  void ShowCentred();
  // Draws the text as the next line below the earlier ones. Nothing keeps it: a repaint of the
  // window does not bring it back, and the engine's first frame covers it.
  void PrintLine(const QString& text);
  // From now on only the engine draws here.
  void HandOverToEngine() { handedOver_ = true; }
  // What the user's close would do, for a stop asked for from outside the window system.
  void RequestClose();

  int LinesPrinted() const { return lines_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int KeyCode(const QKeyEvent& event) const;

  KeyboardState* keyboard_ = nullptr;
  std::function<void()> onClose_;
  std::unique_ptr<QBackingStore> store_;
  NativeKeyCodes nativeKeys_ = NativeKeyCodes::Unknown;
  int lines_ = 0;
  bool unflushed_ = false;
  bool handedOver_ = false;
};
