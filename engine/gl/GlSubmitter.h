#pragma once
#include <QtGui/qopengl.h>

#include <array>
#include <cstdint>
#include <span>

#include "engine/frame/FrameDraw.h"

class QOpenGLFunctions_3_3_Core;
class GlTextures;

// Submits frames' draw data with the panels' shader: the static geometry in one vertex buffer,
// uploaded once per panel set, the frame's stream in a buffer written each frame, and a draw
// call per batch or per set.
class GlSubmitter {
 public:
  // Compiles and links the shaders and makes the panel buffer, in the current context.
  void Create(QOpenGLFunctions_3_3_Core& gl);
  // Clears colour and depth over a view of `width` x `height`.
  void Clear(int width, int height);
  // Uploads `geometry` when it is not the one in the panel buffer.
  void Upload(const StaticGeometry& geometry);
  // Draws `frame` into the cleared view; returns how many draw calls it made.
  int Submit(const FrameDraw& frame, const GlTextures& textures);
  // One triangle of no area, which makes no fragment, drawn and flushed with the panels'
  // program and state and a small picture stored and filtered as the textures are: a driver
  // that makes its shader code at the first draw with a state (llvmpipe) makes it here, as
  // the device starts, instead of in the first frame.
  void PrepareDrawing();

 private:
  void UseProgram(const ViewSetup& view);
  void SetOffset(const std::array<double, 3>& offset);
  // Puts `vertices` in the per-frame vertex buffer and leaves its vertex array bound.
  void UploadStream(std::span<const PanelVertex> vertices);
  // Draws each of `batches` of the static geometry, bound already; returns the draw calls made.
  int DrawBatches(std::span<const PanelBatch> batches, const FrameDraw& frame,
                  const GlTextures& textures);

  QOpenGLFunctions_3_3_Core* gl_ = nullptr;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLuint streamVao_ = 0, streamVbo_ = 0;  // the frame's joined stacks and cut panels
  GLint viewProjLocation_ = -1, offsetLocation_ = -1, samplerLocation_ = -1;
  std::uint32_t uploadedGeneration_ = 0;  // of the geometry in the panel buffer
};
