#pragma once
#include <string>

// The size of the picture the device can draw, and whether a window's drawable has one.
//
// The driver draws into a buffer as large as the window's drawable; past its largest viewport
// and renderbuffer, or with no pixels at all, it fails (out of memory), writes beyond what it
// allocated, or spends seconds and gigabytes on one frame. Such a drawable is not drawn into at
// all: the frame is refused and the view is drawn again once its size is sound.
struct DrawableLimits {
  int maxWidth = 0, maxHeight = 0;
};

// The drawable's size in device pixels, from the window's size and its device pixel ratio,
// each rounded to the nearest pixel; any size that does not make sense (a ratio of zero, less or
// not a number, a product beyond int) comes out as 0 pixels on that side.
struct DrawableSize {
  int width = 0, height = 0;
};
DrawableSize DrawableSizeOf(long long windowWidth, long long windowHeight, double ratio);

// Whether it is at least 1 x 1 and within the limits.
bool CanDraw(const DrawableSize& size, const DrawableLimits& limits);

// "24000 x 24000"
std::string SizeText(const DrawableSize& size);

// Why a drawable that CanDraw refuses is not drawn: "it has no pixels", or the limits.
std::string WhyNotDrawn(const DrawableSize& size, const DrawableLimits& limits);
