/*
 * Copies the colours or the depths of a view from OpenGL into memory. Both functions read into a
 * tightly packed buffer, stop with an error if OpenGL has flagged one, and then copy the rows in
 * reverse, because OpenGL delivers the bottom row first.
 */
#include "engine/gl/GlReadback.h"

#include <QOpenGLFunctions_3_3_Core>
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/RuntimeError.h"
#include "engine/gl/GlErrorText.h"

std::vector<std::uint8_t> ReadBackColours(QOpenGLFunctions_3_3_Core& gl, const DrawableSize& size) {
  const int width = size.width, height = size.height;
  std::vector<std::uint8_t> bottomUp(std::size_t(width) * std::size_t(height) * 3);
  // With the default alignment of 4, a row 5 pixels wide (15 bytes) would be padded to 16 and the
  // read would run past the buffer.
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glReadBuffer(GL_BACK);
  gl.glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  if (const GLenum error = gl.glGetError(); error != GL_NO_ERROR)
    throw RuntimeError(GlErrorText(error) + " while reading a " + SizeText(size) + " view");
  std::vector<std::uint8_t> topDown(bottomUp.size());
  const std::size_t row = std::size_t(width) * 3;
  // Of three rows, the result's row 0 comes from row 2 as read.
  for (int y = 0; y < height; ++y)
    std::memcpy(topDown.data() + std::size_t(y) * row,
                bottomUp.data() + std::size_t(height - 1 - y) * row, row);
  return topDown;
}

std::vector<float> ReadBackDepths(QOpenGLFunctions_3_3_Core& gl, const DrawableSize& size) {
  const int width = size.width, height = size.height;
  std::vector<float> bottomUp(std::size_t(width) * std::size_t(height));
  // Rows of four-byte floats are multiples of 4 already, so this alignment adds no padding.
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl.glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, bottomUp.data());
  if (const GLenum error = gl.glGetError(); error != GL_NO_ERROR)
    throw RuntimeError("OpenGL error " + std::to_string(error) + " while reading the depths");
  std::vector<float> topDown(bottomUp.size());
  const std::size_t row = std::size_t(width);
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.begin() + long(std::size_t(height - 1 - y) * row), row,
                topDown.begin() + long(std::size_t(y) * row));
  return topDown;
}
