/*
 * Turns a scheduler key back into readable text by comparing it with a fixed table of method
 * addresses. The key helpers give each row the same form of key that the schedule calls produce,
 * and namedTimers builds the rows on its first call and keeps them for the rest of the run.
 * timerName answers from the key itself when it holds a string and searches the table otherwise.
 * The table is kept by hand: a method newly passed to a schedule call needs a row here, or its
 * timer gets an empty name.
 */
#include "game/app/TimerNames.h"

#include "game/chrome/LevelChrome.h"
#include "game/levels/fruit/FruitCutting.h"
#include "game/levels/market/MarketScene.h"
#include "game/levels/recycle/RecycleArea.h"
#include "game/screens/HelloWorld.h"
#include "game/screens/LevelScreen.h"
#include "game/screens/SoundFile.h"

#include <vector>

namespace chores {

namespace {

// One table row. The name points at a string literal, which lives as long as the program, so the
// row owns no text.
struct NamedTimer {
    eng::TimerKey key;
    const char* name;
};

// Keys as Node's schedule calls make them.
template <class T> eng::TimerKey key(void (T::*m)(float)) {
    // The cast brings a pointer to a method of T to one common type, so methods of different
    // classes, such as HelloWorld and FruitCutting, fit the same kind of key and can be compared.
    // A key made from another pointer type would not match.
    return {static_cast<eng::Selector>(m)};
}
// Chosen for methods without a parameter. A method that gains or loses its float parameter moves
// between this overload and the one above with no edit to its row.
template <class T> eng::TimerKey key(void (T::*m)()) {
    return {static_cast<eng::VoidSelector>(m)};
}
// The address of a static method is a plain function pointer, so a row naming one resolves to this
// overload although it is written &Class::method like the others.
eng::TimerKey key(eng::FreeFunction f) {
    return {f};
}

// Every method the game schedules, one row each. A virtual method has one
// key whichever class names it, so it is listed once, as it is scheduled.
const std::vector<NamedTimer>& namedTimers() {
    // clang-format off
    static const std::vector<NamedTimer> rows = {
        {key(&HelloWorld::btnEffect),                  "HelloWorld::btnEffect"},
        {key(&HelloWorld::textEffect),                 "HelloWorld::textEffect"},
        {key(&HelloWorld::methodtouch),                "HelloWorld::methodtouch"},
        {key(&HelloWorld::temp_method),                "HelloWorld::temp_method"},
        {key(&HelloWorld::play_method),                "HelloWorld::play_method"},
        {key(&LevelScreen::Level1),                    "LevelScreen::Level1"},
        {key(&LevelScreen::Level2),                    "LevelScreen::Level2"},
        {key(&LevelScreen::Level3),                    "LevelScreen::Level3"},
        {key(&LevelScreen::Level4),                    "LevelScreen::Level4"},
        {key(&LevelChrome::levelComplete),             "LevelChrome::levelComplete"},
        {key(&LevelChrome::starCount),                 "LevelChrome::starCount"},
        {key(&LevelChrome::gonext),                    "LevelChrome::gonext"},
        {key(&LevelChrome::LC_Next),                   "LevelChrome::LC_Next"},
        {key(&LevelChrome::menu_restart),              "LevelChrome::menu_restart"},
        {key(&LevelChrome::menu_setting_close_touchoff), "LevelChrome::menu_setting_close_touchoff"},
        {key(&LevelChrome::touchON),                   "LevelChrome::touchON"},
        {key(&MarketScene::touchOFF),                  "MarketScene::touchOFF"},
        {key(&MarketScene::gameStart),                 "MarketScene::gameStart"},
        {key(&MarketScene::trolly_sound_stop),         "MarketScene::trolly_sound_stop"},
        {key(&MarketScene::card_method),               "MarketScene::card_method"},
        {key(&MarketScene::flying),                    "MarketScene::flying"},
        {key(&MarketScene::onRandomExpression),        "MarketScene::onRandomExpression"},
        {key(&MarketScene::charSetOnCounter),          "MarketScene::charSetOnCounter"},
        {key(&MarketScene::NormalExpression),          "MarketScene::NormalExpression"},
        {key(&MarketScene::ok_method),                 "MarketScene::ok_method"},
        {key(&MarketScene::coinLoad),                  "MarketScene::coinLoad"},
        {key(&MarketScene::loadBill),                  "MarketScene::loadBill"},
        {key(&RecycleArea::eye_anim),                  "RecycleArea::eye_anim"},
        {key(&RecycleArea::through_Item1),             "RecycleArea::through_Item1"},
        {key(&RecycleArea::through_Item2),             "RecycleArea::through_Item2"},
        {key(&RecycleArea::through_Item3),             "RecycleArea::through_Item3"},
        {key(&RecycleArea::through_Item4),             "RecycleArea::through_Item4"},
        {key(&RecycleArea::through_Item5),             "RecycleArea::through_Item5"},
        {key(&RecycleArea::through_Item6),             "RecycleArea::through_Item6"},
        {key(&RecycleArea::through_Item7),             "RecycleArea::through_Item7"},
        {key(&RecycleArea::through_Item8),             "RecycleArea::through_Item8"},
        {key(&RecycleArea::through_Item9),             "RecycleArea::through_Item9"},
        {key(&RecycleArea::dust1_closeMouth),          "RecycleArea::dust1_closeMouth"},
        {key(&RecycleArea::dust2_closeMouth),          "RecycleArea::dust2_closeMouth"},
        {key(&RecycleArea::dust3_closeMouth),          "RecycleArea::dust3_closeMouth"},
        {key(&FruitCutting::StartJump),                "FruitCutting::StartJump"},
        {key(&FruitCutting::BombJump),                 "FruitCutting::BombJump"},
        {key(&FruitCutting::updatetime),               "FruitCutting::updatetime"},
        {key(&SoundFile::star),                        "SoundFile::star"},
        {key(&SoundFile::followTheList),               "SoundFile::followTheList"},
        {key(&SoundFile::itsTimeToDoShoping),          "SoundFile::itsTimeToDoShoping"},
        {key(&SoundFile::ohhsToy),                     "SoundFile::ohhsToy"},
        {key(&SoundFile::payBill),                     "SoundFile::payBill"},
        {key(&SoundFile::Correct),                     "SoundFile::Correct"},
        {key(&SoundFile::thanku),                      "SoundFile::thanku"},
        {key(&SoundFile::inCorrect),                   "SoundFile::inCorrect"},
        {key(&SoundFile::stamp),                       "SoundFile::stamp"},
        {key(&SoundFile::coin),                        "SoundFile::coin"},
    };
    // clang-format on
    return rows;
}

} // namespace

// Inside this body the parameter hides the helper functions called key. Example: the timer that
// LevelChrome::runSteps starts for gonext comes out as "LevelChrome::gonext", even when the level
// running it is a RecycleArea.
std::string timerName(const eng::TimerKey& key) {
    // get_if gives null when the key holds a method or function instead of a string, and only then
    // is the table searched.
    if (const auto* s = std::get_if<std::string>(&key.id)) return *s;
    for (const NamedTimer& t : namedTimers())
        if (t.key == key) return t.name;
    // No matching row is an ordinary result, so callers should expect an empty name.
    return {};
}

} // namespace chores
