#pragma once
// The fruit-cutting level: fruit and bombs thrown in arcs, cut by swiping, for
// 100 seconds.
// For now this is the level's stage and its chrome: the background, the
// pause button with its settings panel (which pauses the whole engine), the
// back key, and the star rule's counter. Its play arrives with the level's
// own work.
#include "game/app/SceneFactory.h"
#include "game/chrome/LevelChrome.h"

namespace chores {

class FruitCutting : public LevelChrome {
  public:
    static eng::Scene* scene() { return makeScene<FruitCutting>(); }
    FruitCutting() : LevelChrome(LevelKind::Fruit) {}

    int fruitsCut = 0; // fruits cut this run; the star rule reads it

    int starCounter() const override { return fruitsCut; }

  protected:
    void buildLevel() override;
};

} // namespace chores
