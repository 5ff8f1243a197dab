#pragma once
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/engine/GuiApp.h"
#include "tests/support/tower/PictureDifference.h"
#include "tests/support/tower/TowerView.h"

// The benchmark's view size.
inline constexpr int kTowerViewWidth = 696, kTowerViewHeight = 528;

// The real tower in one view that a suite's cases share: made once for the suite, and the cases skipped where there is no display.
template <class Param>
class SharedTowerView : public ::testing::TestWithParam<Param> {
 protected:
  static void SetUpTestSuite() {
    if (!SharedGuiApp()) return;
    view_ = new TowerView(kTowerViewWidth, kTowerViewHeight);
    view_->Start();
    view_->Build(QCoreApplication::applicationDirPath().toStdString());
  }
  static void TearDownTestSuite() {
    delete view_;
    view_ = nullptr;
  }
  void SetUp() override {
    if (!view_) GTEST_SKIP() << "no display";
  }

  // The view as it stands, drawn with culling on or off, its colour and depth read back before
  // it is presented; `panels`, when given, gets how many panels were drawn.
  static ViewPicture DrawAndRead(bool culling, int* panels = nullptr) {
    view_->Device().SetCulling(culling);
    view_->Draw();
    ViewPicture p;
    p.rgb = view_->Device().ReadPixels(p.width, p.height);
    p.depth = view_->Device().ReadDepth(p.width, p.height);
    if (panels) *panels = view_->Device().LastFrameStats().panelsDrawn;
    view_->GetEngine().PresentFrame();
    return p;
  }

  // The whole tower with what the culled frame draws drawn exactly as it draws it (joined
  // stacks, cut panels), and every panel it leaves out after: the same triangles give the same
  // depths, so that the culled picture lies farther only where a left-out panel shows.
  static ViewPicture DrawAndReadWithLeftOut() {
    view_->Device().SetDrawLeftOut(true);
    ViewPicture p = DrawAndRead(true);
    view_->Device().SetDrawLeftOut(false);
    return p;
  }

  static inline TowerView* view_ = nullptr;
};
