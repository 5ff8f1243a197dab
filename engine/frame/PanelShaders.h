#pragma once

// The panels' shaders and the sky's colour, alike for every device that draws the frame's draw
// data: a device puts its dialect's version line (and, for OpenGL ES, a default precision) before
// each shader's text.

// What a frame is cleared to where no panel covers it.
inline constexpr float kSkyColour[3] = {0.55f, 0.70f, 0.85f};

inline constexpr const char* kPanelVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
uniform mat4 viewProj;
uniform vec3 offset;
out vec2 uv;
void main() {
  // The pictures are uploaded top row first, and t counts rows from the first: t = 1 - v puts
  // v = 0 at the picture's foot, as a flipped upload would, without a flipped copy.
  uv = vec2(texCoord.x, 1.0 - texCoord.y);
  gl_Position = viewProj * vec4(position + offset, 1.0);
}
)";

inline constexpr const char* kPanelFragmentShader = R"(
in vec2 uv;
uniform sampler2D picture;
out vec4 colour;
void main() {
  colour = vec4(texture(picture, uv).rgb, 1.0);
}
)";
