/*
 * Turns a prepared frame into OpenGL calls, using one shader program and two vertex arrays: one
 * over the static panels, one over the vertices streamed for the frame. Create must come first,
 * since the other methods work through the pointer and the names it stores, and Upload must have
 * filled the static buffer before Submit draws from it. Offsets are uniforms of the program in
 * use, so they are set only after UseProgram. Submit also relies on every texture id in the frame
 * being held by the GlTextures it is given.
 */
#include "engine/gl/GlSubmitter.h"

#include <QOpenGLFunctions_3_3_Core>
#include <cstddef>
#include <string>

#include "engine/RuntimeError.h"
#include "engine/frame/PanelShaders.h"
#include "engine/gl/GlErrorText.h"
#include "engine/gl/GlTextures.h"

namespace {

// The dialect's version line, put before each of the panels' shaders.
const char* const kShaderVersion = "#version 330 core\n";

// The bound vertex array records these settings together with the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound before the call. Attribute 0 takes three floats starting
// at x, attribute 1 two floats starting at u.
void SetupPanelAttributes(QOpenGLFunctions_3_3_Core& gl) {
  gl.glEnableVertexAttribArray(0);
  gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PanelVertex),
                           reinterpret_cast<const void*>(offsetof(PanelVertex, x)));
  gl.glEnableVertexAttribArray(1);
  gl.glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PanelVertex),
                           reinterpret_cast<const void*>(offsetof(PanelVertex, u)));
}

}  // namespace

void GlSubmitter::Create(QOpenGLFunctions_3_3_Core& gl) {
  gl_ = &gl;
  auto compile = [&](GLenum type, const char* body, const char* what) {
    const GLuint shader = gl.glCreateShader(type);
    const char* const source[2] = {kShaderVersion, body};
    // OpenGL joins the two strings, which puts the version line ahead of the body, where GLSL
    // requires it.
    gl.glShaderSource(shader, 2, source, nullptr);
    gl.glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
      char log[2048] = {};
      gl.glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
      // The log has to be read before this, as it goes with the shader.
      gl.glDeleteShader(shader);
      throw RuntimeError(std::string("the ") + what + " shader does not compile: " + log);
    }
    return shader;
  };
  const GLuint vs = compile(GL_VERTEX_SHADER, kPanelVertexShader, "vertex");
  const GLuint fs = compile(GL_FRAGMENT_SHADER, kPanelFragmentShader, "fragment");
  program_ = gl.glCreateProgram();
  gl.glAttachShader(program_, vs);
  gl.glAttachShader(program_, fs);
  gl.glLinkProgram(program_);
  // A shader attached to a program is only marked for deletion here and lives on until the program
  // lets go of it.
  gl.glDeleteShader(vs);
  gl.glDeleteShader(fs);
  GLint ok = GL_FALSE;
  gl.glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    gl.glGetProgramInfoLog(program_, sizeof log - 1, nullptr, log);
    throw RuntimeError(std::string("the panel shaders do not link: ") + log);
  }
  viewProjLocation_ = gl.glGetUniformLocation(program_, "viewProj");
  offsetLocation_ = gl.glGetUniformLocation(program_, "offset");
  samplerLocation_ = gl.glGetUniformLocation(program_, "picture");
  gl.glGenVertexArrays(1, &vao_);
  gl.glGenBuffers(1, &vbo_);
}

void GlSubmitter::Clear(int width, int height) {
  gl_->glViewport(0, 0, width, height);
  // glClear obeys the depth mask: with depth writes off, the old depths would stay.
  gl_->glDepthMask(GL_TRUE);
  gl_->glClearColor(kSkyColour[0], kSkyColour[1], kSkyColour[2], 1.0f);
  gl_->glClearDepth(1.0);
  gl_->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlSubmitter::Upload(const StaticGeometry& geometry) {
  // The stored generation starts at 0, so a geometry needs another number to be uploaded the first
  // time.
  if (geometry.generation == uploadedGeneration_) return;
  gl_->glBindVertexArray(vao_);
  gl_->glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(geometry.vertices.size() * sizeof(PanelVertex)),
                    geometry.vertices.data(), GL_STATIC_DRAW);
  SetupPanelAttributes(*gl_);
  if (const GLenum error = gl_->glGetError(); error != GL_NO_ERROR)
    throw RuntimeError(GlErrorText(error) + " while uploading the panels");
  // Recorded only after the error check, so an upload that failed is tried again at the next call.
  uploadedGeneration_ = geometry.generation;
}

void GlSubmitter::UseProgram(const ViewSetup& view) {
  gl_->glUseProgram(program_);
  float matrix[16];
  for (int i = 0; i < 16; ++i) matrix[i] = float(view.viewProj[std::size_t(i)]);
  // GL_FALSE means the matrix is passed column by column, with the translation in elements 12 to
  // 14.
  gl_->glUniformMatrix4fv(viewProjLocation_, 1, GL_FALSE, matrix);
  gl_->glUniform1i(samplerLocation_, 0);
  // The sampler reads unit 0, so the texture binds that follow must land on that unit.
  gl_->glActiveTexture(GL_TEXTURE0);
  gl_->glEnable(GL_DEPTH_TEST);
  gl_->glDepthFunc(GL_LESS);
  gl_->glDisable(GL_CULL_FACE);  // panels show both faces
  gl_->glDisable(GL_BLEND);
}

void GlSubmitter::SetOffset(const std::array<double, 3>& offset) {
  gl_->glUniform3f(offsetLocation_, float(offset[0]), float(offset[1]), float(offset[2]));
}

int GlSubmitter::Submit(const FrameDraw& frame, const GlTextures& textures) {
  UseProgram(frame.view);
  gl_->glBindVertexArray(vao_);
  int calls = DrawBatches(frame.batches, frame, textures);
  // This leaves streamVao_ bound, which is why `bound` below starts from it when there is a stream
  // and from vao_ when there is none.
  if (!frame.stream.empty()) UploadStream(frame.stream);
  GLuint bound = frame.stream.empty() ? vao_ : streamVao_;
  auto bind = [&](GLuint vao) {
    if (bound != vao) gl_->glBindVertexArray(vao);
    bound = vao;
  };
  for (const DrawSet& set : frame.sets) {
    textures.Bind(*gl_, set.texture);
    // The offset holds for both draws of the set, the static ranges and the streamed vertices.
    SetOffset(frame.offsets[std::size_t(set.group)]);
    if (set.rangesEnd > set.rangesBegin) {
      bind(vao_);
      // Ranges 4 to 7, end excluded, are three pieces of the static buffer drawn by one call, and
      // add one to the count.
      gl_->glMultiDrawArrays(GL_TRIANGLES, frame.rangeFirsts.data() + set.rangesBegin,
                             frame.rangeCounts.data() + set.rangesBegin,
                             GLsizei(set.rangesEnd - set.rangesBegin));
      ++calls;
    }
    if (set.streamCount > 0) {
      bind(streamVao_);
      gl_->glDrawArrays(GL_TRIANGLES, set.streamFirst, set.streamCount);
      ++calls;
    }
  }
  // These batches index the static buffer, but the last set may have left the stream's vertex
  // array bound.
  if (!frame.leftOut.empty()) bind(vao_);
  calls += DrawBatches(frame.leftOut, frame, textures);
  return calls;
}

void GlSubmitter::PrepareDrawing() {
  UseProgram(ViewSetup{});
  SetOffset({0, 0, 0});
  GLuint texture = 0;
  gl_->glGenTextures(1, &texture);
  gl_->glBindTexture(GL_TEXTURE_2D, texture);
  const std::uint8_t texels[2 * 2 * 4] = {};
  gl_->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  // The minifying filter reads mipmaps, so the texture is complete only with each level up to the
  // maximum set below: 2 x 2, then 1 x 1.
  gl_->glTexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  SetTextureParameters(*gl_, 1);
  const PanelVertex point[3] = {};  // three corners on one point
  UploadStream(point);
  gl_->glDrawArrays(GL_TRIANGLES, 0, 3);
  gl_->glFlush();
  gl_->glDeleteTextures(1, &texture);
}

void GlSubmitter::UploadStream(std::span<const PanelVertex> vertices) {
  // Made at first use, whether that comes from PrepareDrawing or from a frame with a stream.
  if (!streamVao_) {
    gl_->glGenVertexArrays(1, &streamVao_);
    gl_->glGenBuffers(1, &streamVbo_);
  }
  gl_->glBindVertexArray(streamVao_);
  gl_->glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  // Giving the buffer a whole new store lets the driver supply fresh memory while an earlier draw
  // still reads the old one.
  gl_->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(PanelVertex)),
                    vertices.data(), GL_STREAM_DRAW);
  SetupPanelAttributes(*gl_);
}

int GlSubmitter::DrawBatches(std::span<const PanelBatch> batches, const FrameDraw& frame,
                             const GlTextures& textures) {
  for (const PanelBatch& batch : batches) {
    textures.Bind(*gl_, batch.texture);
    SetOffset(frame.offsets[std::size_t(batch.group)]);
    gl_->glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
  }
  return int(batches.size());
}
