/*
 * Turns a picture the browser has already decoded into a TextureImage. TakePagePicture asks for
 * the state first, which also yields the size; only state 0 leads on to the copy, because the copy
 * and error calls look the entry up without checking that it exists.
 */
#include "engine/webgl/PagePictures.h"

#include <emscripten.h>

#include <cstdint>

#include "engine/RuntimeError.h"

// The page keeps its decoded pictures in Module.pictures: by file name, either
// {width, height, rgba} (rows top to bottom) or {error}.
EM_JS(int, ascentor_picture_state, (const char* name, int* width, int* height), {
  const picture = (Module.pictures || {})[UTF8ToString(name)];
  if (!picture) return -1;
  if (picture.error) return -2;
  HEAP32[width >> 2] = picture.width;
  HEAP32[height >> 2] = picture.height;
  return 0;
});

// Writes the whole rgba array, so `out` must already have room for all of it.
EM_JS(void, ascentor_picture_copy, (const char* name, std::uint8_t* out), {
  HEAPU8.set(Module.pictures[UTF8ToString(name)].rgba, out);
});

// The text is allocated on the program's heap, with one byte more for the closing zero; the caller
// frees it.
EM_JS(char*, ascentor_picture_error, (const char* name), {
  const text = Module.pictures[UTF8ToString(name)].error;
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

TextureImage TakePagePicture(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "a/b/wall.png" gives "wall.png"; a path without a slash is used whole.
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  int width = 0, height = 0;
  const int state = ascentor_picture_state(name.c_str(), &width, &height);
  if (state == -1) throw RuntimeError("cannot read the picture \"" + name + "\": the page has no such picture");
  if (state == -2) {
    char* text = ascentor_picture_error(name.c_str());
    // Copied before the free, so the message doesn't read released memory.
    const std::string reason = text;
    free(text);
    throw RuntimeError("cannot read the picture \"" + name + "\": " + reason);
  }
  TextureImage image;
  image.width = width;
  image.height = height;
  // Four bytes a pixel: 2 by 3 pixels take 24 bytes. The copy below can't grow the buffer, so it
  // gets its full size here.
  image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  ascentor_picture_copy(name.c_str(), image.rgba.data());
  return image;
}
