#pragma once
#include <QImage>
#include <string_view>

// The picture for one of the ten texture files, by file name; a null image for a name that
// is not one of them. Each picture depends on nothing but its fixed seed.
QImage GenerateTexture(std::string_view file);
