#pragma once
#include <string>

#include "engine/TextureImage.h"

// A picture that the page fetched and had the browser decode before the program started,
// found by its file name (the last part of `path`). A picture the page could not fetch or
// decode is a RuntimeError that names the file and says why.
TextureImage TakePagePicture(const std::string& path);
