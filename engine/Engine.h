#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Backend.h"
#include "engine/EngineGlobals.h"
#include "engine/ImagePrefetch.h"
#include "engine/TextureTable.h"
#include "engine/Types.h"

class Scene;
class Camera;

// The engine root: device, window, frame and screenshot operations. It also holds what the
// other engine objects share: the search folder, the loaded textures and the one scene and
// camera that a frame renders.
class Engine {
 public:
  explicit Engine(Backend& backend) : backend_(backend), globals_(textures_) {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  bool SelectDevice();
  void SetSearchFolder(const std::string& folder) { searchFolders_ = {folder}; }
  // Several folders: a bare name is found in the first of them that holds the file.
  void SetSearchFolders(std::vector<std::string> folders) { searchFolders_ = std::move(folders); }
  bool InitWindowed(WindowHandle window, bool windowed, std::int32_t flags);
  void SetEngineFlag(bool value) { engineFlag_ = value; }
  void ClearFrame(bool unused);
  void PresentFrame();
  // Writes the view, as the screen shows it, to a 24-bit BMP.
  void SaveScreenshot(const std::string& path);

  // A bare file name is looked for in the search folder; any other path is taken as it is. Of
  // several search folders, the first that holds the file is taken, and the first of all when
  // none does.
  std::string Resolve(const std::string& file) const;
  // Reads the pictures in `files` (resolved now) ahead, on threads of their own, so that
  // loading them later finds them read. Nothing is lost if they are never loaded. Asked for
  // before the device is initialised, the reading begins once InitWindowed has the device
  // attached to its window, or when a picture is first loaded: selecting and attaching the
  // device wait on the window system's replies, which come late while other threads keep the
  // cores busy, and the shaders compiled after that leave a core to spare.
  void PrefetchImages(const std::vector<std::string>& files);
  // The picture in `file`, read ahead or read now; a RuntimeError naming the file when it
  // cannot be read, either way, and every folder looked in when there were several and none
  // holds it.
  TextureImage ReadImage(const std::string& file);

  Backend& GetBackend() { return backend_; }
  TextureTable& Textures() { return textures_; }
  EngineGlobals& Globals() { return globals_; }

  void Attach(Scene* scene) { scene_ = scene; }
  void Attach(Camera* camera) { camera_ = camera; }
  void Detach(const Scene* scene) { if (scene_ == scene) scene_ = nullptr; }
  void Detach(const Camera* camera) { if (camera_ == camera) camera_ = nullptr; }
  const Camera* ActiveCamera() const { return camera_; }

 private:
  // The path of `file`, as Resolve gives it; nothing when of several folders none holds it.
  std::optional<std::string> Find(const std::string& file) const;
  // Begins reading what PrefetchImages was asked for and has not begun.
  void StartPrefetch();

  Backend& backend_;
  TextureTable textures_;
  EngineGlobals globals_;
  std::vector<std::string> searchFolders_;
  bool engineFlag_ = false;
  bool initialised_ = false;            // InitWindowed has run
  std::vector<std::string> toPrefetch_;  // asked for before it had
  Scene* scene_ = nullptr;
  Camera* camera_ = nullptr;
  ImagePrefetch prefetch_;  // last: its thread stops before the rest goes
};
