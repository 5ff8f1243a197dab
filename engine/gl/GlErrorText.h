#pragma once
#include <string>

// What an OpenGL error code means, in words, for a message: "out of memory" for
// GL_OUT_OF_MEMORY. A code OpenGL 3.3 does not define is given as its number.
std::string GlErrorText(unsigned int error);
