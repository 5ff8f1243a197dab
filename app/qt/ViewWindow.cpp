#include "app/qt/ViewWindow.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include "app/WindowSystem.h"
#include "app/qt/WindowPlacement.h"
#include "engine/KeyboardState.h"

#include "engine/gl/GlSurfaceFormat.h"

ViewWindow::ViewWindow() {
  setTitle(QStringLiteral("Ascentor"));
  // Raster and OpenGL on one window: the progress lines are painted before the engine's
  // context takes the surface over.
  setSurfaceType(QSurface::RasterGLSurface);
  setFormat(ViewSurfaceFormat());
  resize(kViewClientWidth, kViewClientHeight);
  nativeKeys_ = NativeKeyCodesOf(QGuiApplication::platformName().toStdString());
}

ViewWindow::~ViewWindow() = default;

void ViewWindow::ShowCentred() {
  if (QScreen* where = screen()) {
    // The frame's margins are known once a window manager has framed the window; before the
    // first show they are zero and the client area itself is centred.
    const QMargins margins = frameMargins();
    const QSize client = SizeOf(geometry());
    const QSize frame(client.width() + margins.left() + margins.right(),
                      client.height() + margins.top() + margins.bottom());
    setFramePosition(CentredFramePosition(where->availableGeometry(), frame));
  }
  show();
}

void ViewWindow::PrintLine(const QString& text) {
  const QSize size = SizeOf(geometry());
  if (DevicePixelsOf(geometry(), devicePixelRatio()).isEmpty()) {
    // Nowhere sensible to draw it (a scale factor of 0 or less): the line shows nowhere.
    ++lines_;
    return;
  }
  if (!store_) store_ = std::make_unique<QBackingStore>(this);
  const QFont font = QGuiApplication::font();
  const QFontMetrics metrics(font);
  const QPalette palette = QGuiApplication::palette();
  const QRect whole(QPoint(0, 0), size);

  // A new or resized store has no picture yet: it starts as the bare window background.
  const bool fresh = store_->size() != size;
  if (fresh) store_->resize(size);
  const QRect line(0, lines_ * metrics.lineSpacing(), size.width(), metrics.lineSpacing());
  const QRegion region = fresh ? QRegion(whole) : QRegion(line);

  store_->beginPaint(region);
  {
    QPainter painter(store_->paintDevice());
    if (fresh) painter.fillRect(whole, palette.color(QPalette::Window));
    painter.setFont(font);
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(line.x(), line.y() + metrics.ascent(), text);
  }
  store_->endPaint();
  ++lines_;

  if (isExposed() && !handedOver_) {
    store_->flush(region);
  } else {
    unflushed_ = true;
  }
}

void ViewWindow::RequestClose() {
  // Without a platform window there is no close event to wait for.
  if (handle()) {
    close();
  } else if (onClose_) {
    onClose_();
  }
}

void ViewWindow::closeEvent(QCloseEvent* event) {
  if (onClose_) onClose_();
  event->accept();
}

void ViewWindow::exposeEvent(QExposeEvent*) {
  // Lines printed before the window first reached the screen are shown once it does; later
  // exposures do not bring them back.
  if (store_ && unflushed_ && isExposed() && !handedOver_) {
    store_->flush(QRegion(QRect(QPoint(0, 0), store_->size())));
    unflushed_ = false;
  }
}

int ViewWindow::KeyCode(const QKeyEvent& event) const {
  return ScanCodeFromKey(nativeKeys_, event.nativeScanCode(), event.nativeVirtualKey(), event.key());
}

void ViewWindow::keyPressEvent(QKeyEvent* event) {
  // The frame loop polls held keys; the repeats of a held key add nothing.
  if (event->isAutoRepeat() || !keyboard_) return;
  const int code = KeyCode(*event);
  if (code >= 0) keyboard_->Press(code);
}

void ViewWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat() || !keyboard_) return;
  const int code = KeyCode(*event);
  if (code >= 0) keyboard_->Release(code);
}

void ViewWindow::focusOutEvent(QFocusEvent*) {
  // The release of a key held while focus leaves goes to another window: drop them all now.
  if (keyboard_) keyboard_->ReleaseAll();
}
