#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "building/BuildTower.h"
#include "building/MeshGroups.h"
#include "engine/Engine.h"
#include "engine/MeshGroup.h"
#include "engine/Scene.h"
#include "engine/TextureFactory.h"
#include "engine/headless/HeadlessBackend.h"

// One panel as the headless engine received it, with its group and texture by name.
struct ReceivedPanel {
  std::string group;
  std::string texture;
  PanelRecord record;
};

struct PrintedLine {
  std::string text;
  std::size_t panelsBefore;  // panels the engine held when the line was printed
};

// The tower built once on the headless engine, as start-up builds it.
class Tower {
 public:
  Tower() : engine_(backend_), scene_(engine_), factory_(engine_) {
    groups_ = CreateMeshGroups(scene_);
    LoadTextures(factory_);
    BuildTower(groups_, engine_.Globals(), storeyIndex_, [this](const std::string& text) {
      lines_.push_back({text, Count()});
    });
    for (const auto& group : scene_.Groups())
      for (const PanelRecord& p : group->Panels())
        panels_.push_back({group->Name(), engine_.Textures().ById(p.textureId).name, p});
    std::sort(panels_.begin(), panels_.end(), [](const auto& a, const auto& b) {
      return a.record.sequence < b.record.sequence;
    });
  }

  const std::vector<ReceivedPanel>& Panels() const { return panels_; }
  const std::vector<PrintedLine>& Lines() const { return lines_; }
  const Scene& GetScene() const { return scene_; }
  std::int16_t StoreyIndex() const { return storeyIndex_; }

  // The panels from the line at `stage` up to the next line (or the end).
  std::vector<ReceivedPanel> Stage(std::size_t stage) const {
    const std::size_t begin = lines_.at(stage).panelsBefore;
    const std::size_t end = stage + 1 < lines_.size() ? lines_[stage + 1].panelsBefore
                                                      : panels_.size();
    return {panels_.begin() + long(begin), panels_.begin() + long(end)};
  }

  // The 24 panels of storey n.
  std::vector<ReceivedPanel> Storey(int n) const {
    static constexpr int firsts[] = {2, 40, 80, 118, 135};
    std::size_t stage = 1;
    while (stage < 5 && n >= firsts[stage]) ++stage;
    const std::size_t begin = lines_.at(stage).panelsBefore + std::size_t(n - firsts[stage - 1]) * 24;
    return {panels_.begin() + long(begin), panels_.begin() + long(begin + 24)};
  }

 private:
  std::size_t Count() const {
    std::size_t count = 0;
    for (const auto& group : scene_.Groups()) count += group->Panels().size();
    return count;
  }

  HeadlessBackend backend_;
  Engine engine_;
  Scene scene_;
  TextureFactory factory_;
  MeshGroups groups_;
  std::int16_t storeyIndex_ = 0;
  std::vector<PrintedLine> lines_;
  std::vector<ReceivedPanel> panels_;
};

// Built once for all tests: the build is the same every time.
inline const Tower& BuiltTower() {
  static const Tower tower;
  return tower;
}
