#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <cstdint>

#include "engine/frame/FrameDraw.h"

class WebGlTextures;

// Submits frames' draw data with the panels' shader (GLSL ES 3.00): the static geometry in one
// vertex buffer, uploaded once per panel set, the frame's stream in a buffer written each
// frame, and a draw call per batch, per range of a set and per set's stream.
class WebGlSubmitter {
 public:
  // Compiles and links the shaders and makes the panel buffer, in the current context.
  void Create();
  void Clear(int width, int height);
  // Uploads `geometry` when it is not the one in the panel buffer.
  void Upload(const StaticGeometry& geometry);
  // Draws `frame` into the cleared view; returns how many draw calls it made.
  int Submit(const FrameDraw& frame, const WebGlTextures& textures);

 private:
  void UseProgram(const ViewSetup& view);
  void SetOffset(const std::array<double, 3>& offset);
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLuint streamVao_ = 0, streamVbo_ = 0;
  GLint viewProjLocation_ = -1, offsetLocation_ = -1, samplerLocation_ = -1;
  std::uint32_t uploadedGeneration_ = 0;
};
