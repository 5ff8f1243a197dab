/*
 * Builds by hand a frame of one draw set and passes it to the device's DrawFrame, with no scene or
 * camera involved.
 */
#include "bench/render/FillQuad.h"

#include <array>
#include <string>

#include "engine/RuntimeError.h"
#include "engine/TextureTable.h"
#include "engine/frame/FrameDraw.h"
#include "engine/gl/GlBackend.h"

// Texture coordinates run from 0 to `repeats` across the view, so 8 lays out 8 by 8, or 64,
// copies.
void RenderFillQuad(GlBackend& device, const TextureTable& textures, std::int32_t textureId,
                    float repeats) {
  // Ids count from 1: with ten entries, 10 passes, while 0 and 11 throw before anything is drawn.
  if (textureId < 1 || std::size_t(textureId) > textures.Entries().size())
    throw RuntimeError("no texture with id " + std::to_string(textureId) +
                       " to fill the view with");
  // In clip coordinates already: the view's matrix is the identity.
  const PanelVertex quad[6] = {{-1, -1, 0.5f, 0, 0},           {1, -1, 0.5f, repeats, 0},
                               {1, 1, 0.5f, repeats, repeats}, {-1, -1, 0.5f, 0, 0},
                               {1, 1, 0.5f, repeats, repeats}, {-1, 1, 0.5f, 0, repeats}};
  const std::array<double, 3> offset{0, 0, 0};
  DrawSet set{};
  set.group = 0;
  set.texture = textureId;
  set.streamFirst = 0;
  // Two triangles of three vertices, the whole of `quad`.
  set.streamCount = 6;
  FrameDraw frame;
  frame.view.viewProj = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Given as pointer and count, so the locals must live until DrawFrame returns.
  frame.offsets = {&offset, 1};
  frame.sets = {&set, 1};
  frame.stream = quad;
  device.DrawFrame(frame, textures);
}
