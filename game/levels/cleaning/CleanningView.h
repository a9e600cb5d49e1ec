#pragma once
// The cleaning level: a dirty room cleaned with four tools, litter into the bin.
// For now this is the level's stage and its chrome: the background, the
// pause button with its settings panel, the back key and the completion
// rule (five finished tasks complete it). Its play arrives with the
// level's own work.
#include "game/app/SceneFactory.h"
#include "game/chrome/LevelChrome.h"

namespace chores {

class CleanningView : public LevelChrome {
  public:
    static eng::Scene* scene() { return makeScene<CleanningView>(); }
    CleanningView() : LevelChrome(LevelKind::Cleaning) {}

  protected:
    void buildLevel() override;
};

} // namespace chores
