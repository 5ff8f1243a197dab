#pragma once
#include <array>
#include <string_view>

// The ten textures: the file each is read from (beside the program) and the name the panels
// use. Their order is the order of loading.
struct TextureFile {
  std::string_view file;
  std::string_view name;
};

namespace TextureName {
inline constexpr std::string_view Brick = "BrickTexture";
inline constexpr std::string_view LobbyFront = "LobbyFront";
inline constexpr std::string_view MainWindows = "MainWindows";
inline constexpr std::string_view Granite = "Granite";
inline constexpr std::string_view Marble3 = "Marble3";
inline constexpr std::string_view Marble4 = "Marble4";
inline constexpr std::string_view Elev1 = "Elev1";
inline constexpr std::string_view Wood1 = "Wood1";
inline constexpr std::string_view Wood2 = "Wood2";
inline constexpr std::string_view Wall1 = "Wall1";
}  // namespace TextureName

inline constexpr std::array<TextureFile, 10> kTextureTable{{
    {"brick1.bmp", TextureName::Brick},
    {"LobbyFront.jpg", TextureName::LobbyFront},
    {"windows11c.jpg", TextureName::MainWindows},
    {"granite.bmp", TextureName::Granite},
    {"marbl3.bmp", TextureName::Marble3},
    {"marbl4.bmp", TextureName::Marble4},
    {"elev1.bmp", TextureName::Elev1},
    {"textur15.bmp", TextureName::Wood1},
    {"text16.bmp", TextureName::Wood2},
    {"text12.bmp", TextureName::Wall1},
}};
