/*
 * Draws panels with one shader program from two vertex buffers, one holding the static geometry
 * and one that Submit refills with the frame's stream. Create has to succeed before Upload and
 * Submit, and Upload has to fill the panel buffer before Submit draws from it. Submit sets the
 * state its draws share, then draws the batches, then the sets, switching vertex arrays as the
 * data source changes. Textures are bound by id, so they must have been uploaded by then.
 */
#include "engine/webgl/WebGlSubmitter.h"

#include <cstddef>
#include <string>

#include "engine/RuntimeError.h"
#include "engine/frame/PanelShaders.h"
#include "engine/webgl/WebGlTextures.h"

namespace {
// The ES dialect's lines before each of the panels' shaders: its version, and for the fragment
// shader the float precision, which it has no default for.
const char* const kVertexPrologue = "#version 300 es\n";
const char* const kFragmentPrologue = "#version 300 es\nprecision highp float;\n";

// The vertex array and the buffer must both be bound before this call: each pointer call records
// the current GL_ARRAY_BUFFER in the current vertex array.
void SetupPanelAttributes() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PanelVertex),
                        reinterpret_cast<const void*>(offsetof(PanelVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PanelVertex),
                        reinterpret_cast<const void*>(offsetof(PanelVertex, u)));
}

GLuint Compile(GLenum type, const char* prologue, const char* body, const char* what) {
  const GLuint shader = glCreateShader(type);
  // GLSL ES wants the version line before anything else, so the prologue goes first; the null
  // lengths below mean both strings end at their zero byte.
  const char* const source[2] = {prologue, body};
  glShaderSource(shader, 2, source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    glDeleteShader(shader);
    throw RuntimeError(std::string("the ") + what + " shader does not compile: " + log);
  }
  return shader;
}
}  // namespace

void WebGlSubmitter::Create() {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexPrologue, kPanelVertexShader, "vertex");
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentPrologue, kPanelFragmentShader, "fragment");
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // A deleted shader that is still attached is only marked, and goes when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log - 1, nullptr, log);
    throw RuntimeError(std::string("the panel shaders do not link: ") + log);
  }
  viewProjLocation_ = glGetUniformLocation(program_, "viewProj");
  offsetLocation_ = glGetUniformLocation(program_, "offset");
  samplerLocation_ = glGetUniformLocation(program_, "picture");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
}

void WebGlSubmitter::Clear(int width, int height) {
  glViewport(0, 0, width, height);
  // glClear leaves the depth buffer alone while depth writes are masked off.
  glDepthMask(GL_TRUE);
  glClearColor(kSkyColour[0], kSkyColour[1], kSkyColour[2], 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WebGlSubmitter::Upload(const StaticGeometry& geometry) {
  // The counter starts at 0, so a geometry of generation 0 counts as already uploaded.
  if (geometry.generation == uploadedGeneration_) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(geometry.vertices.size() * sizeof(PanelVertex)),
               geometry.vertices.data(), GL_STATIC_DRAW);
  SetupPanelAttributes();
  if (const GLenum error = glGetError(); error != GL_NO_ERROR)
    throw RuntimeError("WebGL error " + std::to_string(error) + " while uploading the panels");
  // Recorded only after the error check, so an upload that threw is tried again on the next call.
  uploadedGeneration_ = geometry.generation;
}

void WebGlSubmitter::UseProgram(const ViewSetup& view) {
  glUseProgram(program_);
  float matrix[16];
  for (int i = 0; i < 16; ++i) matrix[i] = float(view.viewProj[std::size_t(i)]);
  glUniformMatrix4fv(viewProjLocation_, 1, GL_FALSE, matrix);
  // The sampler reads unit 0, and that unit is made active here because the texture binds in
  // Submit act on the active unit.
  glUniform1i(samplerLocation_, 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // panels show both faces
  glDisable(GL_BLEND);
}

void WebGlSubmitter::SetOffset(const std::array<double, 3>& offset) {
  glUniform3f(offsetLocation_, float(offset[0]), float(offset[1]), float(offset[2]));
}

int WebGlSubmitter::Submit(const FrameDraw& frame, const WebGlTextures& textures) {
  int calls = 0;
  UseProgram(frame.view);
  glBindVertexArray(vao_);
  for (const PanelBatch& batch : frame.batches) {
    textures.Bind(batch.texture);
    SetOffset(frame.offsets[std::size_t(batch.group)]);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    ++calls;
  }
  if (!frame.stream.empty()) {
    // The stream's objects are made on the first frame that has a stream, then kept and refilled.
    if (!streamVao_) {
      glGenVertexArrays(1, &streamVao_);
      glGenBuffers(1, &streamVbo_);
    }
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(frame.stream.size() * sizeof(PanelVertex)),
                 frame.stream.data(), GL_STREAM_DRAW);
    SetupPanelAttributes();
  }
  // Tracks the vertex array left bound above, so that consecutive draws from the same buffer skip
  // the rebind.
  GLuint bound = frame.stream.empty() ? vao_ : streamVao_;
  auto bind = [&](GLuint vao) {
    if (bound != vao) glBindVertexArray(vao);
    bound = vao;
  };
  for (const DrawSet& set : frame.sets) {
    textures.Bind(set.texture);
    SetOffset(frame.offsets[std::size_t(set.group)]);
    // WebGL 2 has no multi-draw of its own: one call per range.
    if (set.rangesEnd > set.rangesBegin) bind(vao_);
    // The end is exclusive: a set with rangesBegin 3 and rangesEnd 5 draws ranges 3 and 4, two
    // calls.
    for (auto r = set.rangesBegin; r < set.rangesEnd; ++r) {
      glDrawArrays(GL_TRIANGLES, frame.rangeFirsts[std::size_t(r)], frame.rangeCounts[std::size_t(r)]);
      ++calls;
    }
    if (set.streamCount > 0) {
      bind(streamVao_);
      glDrawArrays(GL_TRIANGLES, set.streamFirst, set.streamCount);
      ++calls;
    }
  }
  return calls;
}
