#pragma once
#include <cstdint>

class GlBackend;
class TextureTable;

// A frame's worth of the simplest work: one textured quad over the whole view, with the
// panels' shader, filtering and depth test, the picture `textureId` repeated `repeats` times
// each way. The yardstick for what a frame should cost.
void RenderFillQuad(GlBackend& device, const TextureTable& textures, std::int32_t textureId,
                    float repeats);
