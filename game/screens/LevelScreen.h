#pragma once
// Level select: four activities as pictures on boards, paged by swiping.
// A tap on a picture shows an advertisement (every time), and the first one
// also plays the level's title sound, bursts stars where the last touch
// outside the menus began, and opens that level 2 s later. Back returns home.
#include "engine/core/Geometry.h"
#include "engine/nodes/Layer.h"
#include "game/app/SceneFactory.h"

#include <array>
#include <cstdint>

namespace eng {
class MenuItem;
class ParticleSystem;
class Sprite;
} // namespace eng

namespace chores {

class ScrollLayer;
class VekButton;
class VekButtonImage;

class LevelScreen : public eng::Layer {
  public:
    static constexpr int kFirstLevelTag = 1001; // pages 1..4 are tags 1001..1004

    static eng::Scene* scene() { return makeScene<LevelScreen>(); }
    LevelScreen() = default;
    bool init() override;

    void LevelCall(eng::MenuItem* item);
    void loadPartical();
    void Level1();
    void Level2();
    void Level3();
    void Level4();
    void menu_back_method(eng::MenuItem* sender);

    void touchesBegan(const eng::TouchSet& touches) override;
    void backKeyPressed() override;

    std::int32_t fetchLevelChosen() const { return levelChosen; }
    eng::Vec2 fetchTouchPoint() const { return touchPoint; }
    ScrollLayer* fetchBoardPages() const { return boardPages; }
    ScrollLayer* fetchPicturePages() const { return picturePages; }

  private:
    std::int32_t levelChosen = 0; // 1 once a picture started a level
    eng::Sprite* background = nullptr;
    std::array<VekButtonImage*, 4> boardItems{};
    VekButtonImage* shoppingItem = nullptr;
    VekButtonImage* recyclingItem = nullptr;
    VekButtonImage* cuttingItem = nullptr;
    VekButtonImage* cleaningItem = nullptr;
    VekButtonImage* backItem = nullptr;
    VekButton* backMenu = nullptr;
    eng::ParticleSystem* starBurst = nullptr;
    eng::Vec2 touchPoint; // world point of the latest touch this layer saw begin
    ScrollLayer* boardPages = nullptr;
    ScrollLayer* picturePages = nullptr;
};

} // namespace chores
