#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window's frame goes on a screen: centred on the screen's available area, but never
// with its top or left edge, and so its title bar, beyond the area's, even when the frame is
// larger than the area (a high scale factor on a small screen). Worked in 64 bits: a screen
// that reports a nonsensical area (a scale factor of 0) cannot make it overflow.
QPoint CentredFramePosition(const QRect& area, const QSize& frame);

// A window's size from its geometry's stored edges, worked in 64 bits: a geometry whose width
// or height does not fit an int, or is negative (what a window reports at a scale factor of 0
// or less), gives an empty size rather than an overflow.
QSize SizeOf(const QRect& geometry);

// The same in device pixels, at the window's device pixel ratio; empty where the ratio is not
// positive or the size lies beyond the largest window the window system can make (32767 on
// X11), so that nothing paints into a buffer of such a size.
QSize DevicePixelsOf(const QRect& geometry, double ratio);
