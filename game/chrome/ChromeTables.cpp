#include "game/chrome/ChromeTables.h"

#include "game/app/DesignFrame.h"

namespace chores::chrome {

eng::Vec2 scaleOf(Scale s) {
    const float sx = designScaleX();
    const float sy = designScaleY();
    const float u = designScale();
    switch (s) {
    case Scale::Uniform:
        return {u, u};
    case Scale::XY:
        return {sx, sy};
    case Scale::HorizontalBoth:
        return {sx, sx};
    case Scale::DoubleXY:
        return {2.f * sx, 2.f * sy};
    case Scale::DoubleUniform:
        return {2.f * u, 2.f * u};
    }
    return {u, u};
}

namespace {

using S = Step;
using F = FirstStep;
using H = Holder;
using P = PauseOnOpen;
using C = CloseTouch;
using R = StarRule;
using T = LevelTouch;

// Every table: one row per level in LevelKind order (supermarket, recycling,
// fruit cutting, cleaning). Design points, seconds.
// clang-format off
constexpr LevelSetup kSetup[] = {
    // settings first  drop   touch         lift
    {true,             35.f,  T::Off,       16.f},
    {true,             25.f,  T::AllAtOnce, 24.f},
    {false,            0.f,   T::OneByOne,  0.f},
    {true,             0.f,   T::AllAtOnce, 0.f},
};

constexpr PanelLayout kPanelLayout[] = {
    // pause    pause scale            shade     close z  sound z  next   level select (open)
    {H::Panel,  Scale::Uniform,        H::Level, 500,     500,     true,  {287, 280}},
    {H::Panel,  Scale::Uniform,        H::Panel, 500,     500,     true,  {287, 280}},
    {H::Level,  Scale::Uniform,        H::Panel, 500,     500,     true,  {287, 280}},
    {H::Level,  Scale::HorizontalBoth, H::Level, 500000,  500000,  false, {517, 280}},
};

constexpr PanelMotion kPanelMotion[] = {
    // instant latch  pause on open      background      show pause shade out close touch                   jelly  settle
    {false,    false, P::Hide,           Scale::Uniform, true,      0.6f,     C::LayerNowTouchOnLater,       true,  false},
    {false,    false, P::HideAndDisable, Scale::XY,      true,      0.5f,     C::LayerAndPauseNow,           true,  false},
    {true,     false, P::Hide,           Scale::Uniform, false,     0.f,      C::LayerAndPauseNow,           true,  false},
    {false,    true,  P::Disable,        Scale::XY,      false,     0.6f,     C::LevelMenusNowLayerAndPause, false, true},
};

constexpr PanelButtons kPanelButtons[] = {
    {/* home  */ {S::TouchOn, S::Click, S::Jelly, S::Go},
     /* menu  */ {S::TouchOn, S::Click, S::Jelly, S::Go},
     /* next  */ {S::TouchOn, S::Click, S::Jelly, S::Advert, S::Go},
     /* share */ {S::Click, S::Jelly}},
    {/* home  */ {S::Click, S::Jelly, S::Go},
     /* menu  */ {S::Click, S::Jelly, S::Go},
     /* next  */ {S::StopLevelActions, S::Click, S::Jelly, S::Advert, S::GoLater},
     /* share */ {}},
    {/* home  */ {S::ResumePlaying, S::UnscheduleAll, S::Click, S::Jelly, S::Go},
     /* menu  */ {S::ResumePlaying, S::Click, S::Jelly, S::Go},
     /* next  */ {S::ResumePlaying, S::UnscheduleAll, S::StopEffects, S::Click, S::Advert, S::Go, S::Jelly},
     /* share */ {}},
    {/* home  */ {S::Click, S::Go},
     /* menu  */ {S::Click, S::Go},
     /* next  */ {},
     /* share */ {}},
};

constexpr CompletionFlow kCompletionFlow[] = {
    // target  first steps                                                        star rule     next  restart  swipe
    {0,        {},                                                                R::Timed,     0.f,  0.f,     false},
    {9,        {F::HidePause, F::DisablePause, F::LayerTouchOff},                 R::Timed,     1.f,  0.f,     false},
    {0,        {F::DisablePause, F::LayerTouchOff, F::StopLevelSounds},           R::FruitsCut, 0.f,  0.5f,    true},
    {5,        {F::Advert, F::LayerTouchOff, F::LevelMenusOff, F::DisablePause},  R::Timed,     0.f,  0.f,     false},
};

constexpr CompletionLook kCompletionLook[] = {
    // d      on level  title       title scale     star scale            revealed        particles z
    {-40.f,   false,    {512, 284}, Scale::Uniform, Scale::DoubleXY,      Scale::XY,      5500},
    {-40.f,   true,     {512, 284}, Scale::Uniform, Scale::DoubleXY,      Scale::Uniform, 5500},
    {-40.f,   false,    {512, 344}, Scale::Uniform, Scale::DoubleXY,      Scale::XY,      5500},
    {-50.f,   false,    {512, 334}, Scale::XY,      Scale::DoubleUniform, Scale::Uniform, 4000},
};

// The cleaning panel's level select sits far above the screen and its next
// button is hidden: only home and restart show.
constexpr CompletionPlaces kCompletionPlaces[] = {
    // star1      star2       star3         home        level select      next        restart     next shown
    {{{{305, 327}, {511, 352}, {719, 327}}}, {334, 227}, {484, 227},       {634, 227}, {150, 96},  true},
    {{{{305, 327}, {511, 352}, {719, 327}}}, {374, 187}, {524, 187},       {674, 187}, {190, 56},  true},
    {{{{305, 327}, {511, 352}, {705, 327}}}, {374, 187}, {524, 187},       {674, 187}, {190, 116}, true},
    {{{{305, 317}, {511, 342}, {719, 317}}}, {511, 177}, {674, 2.27e17f},  {674, 177}, {190, 106}, false},
};
// clang-format on

constexpr PanelRow panel(int i) {
    return {kPanelLayout[i], kPanelMotion[i], kPanelButtons[i]};
}
constexpr CompletionRow completion(int i) {
    return {kCompletionFlow[i], kCompletionLook[i], kCompletionPlaces[i]};
}

constexpr LevelRow kLevels[] = {
    {kSetup[0], panel(0), completion(0)},
    {kSetup[1], panel(1), completion(1)},
    {kSetup[2], panel(2), completion(2)},
    {kSetup[3], panel(3), completion(3)},
};

} // namespace

const LevelRow& levelRow(LevelKind kind) {
    const auto i = static_cast<unsigned>(kind);
    return kLevels[i < std::size(kLevels) ? i : 0];
}

} // namespace chores::chrome
