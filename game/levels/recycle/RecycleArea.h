#pragma once
// The recycling level: nine pieces of litter sorted into three bins with faces.
// For now this is the level's stage and its chrome: the background, the
// pause button with its settings panel, the back key and the completion
// rule (nine right drops complete it). Its play arrives with the level's
// own work.
#include "game/app/SceneFactory.h"
#include "game/chrome/LevelChrome.h"

namespace chores {

class RecycleArea : public LevelChrome {
  public:
    static eng::Scene* scene() { return makeScene<RecycleArea>(); }
    RecycleArea() : LevelChrome(LevelKind::Recycle) {}

  protected:
    void buildLevel() override;
};

} // namespace chores
