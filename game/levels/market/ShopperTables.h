#pragma once
// The shopper figure's four looks, its walks and its faces. Design points in
// the world layer's space unless a row says raw; times in seconds.
#include "game/levels/market/MarketScene.h"

#include <array>
#include <cstdint>

namespace chores::market {

// --- the looks -------------------------------------------------------------
// How a part is put on the floor besides its image, point and z-order.
enum class PartStyle : std::uint8_t {
    Plain,      // scale U
    DesignAxes, // scale W/1024 by H/768: these eye whites were cut for the unstretched frame
    Mirrored,   // scale U, flipped horizontally: one image serves both eyes
    Unadded,    // scale U, never added to the scene: the look has no ears, but
                // they still exist, walk and hold their place like the rest
    OutOfSight, // scale U; x design, y raw and far off the screen, at the start
                // and at the counter (kOutOfSightCounterY, x not shifted)
};

struct ShopperPartRow {
    MarketState::ShopperPart part;
    const char* image;
    float x, y; // start point
    int z;      // unused for Unadded rows
    PartStyle style;
};

// A face of the figure; indexes the lips and eyebrow images of a look.
enum class Face : std::uint8_t { Happy, Sad, Normal };

struct ShopperLook {
    // Created in this order, and every walk moves them in this order.
    std::array<ShopperPartRow, MarketState::kShopperPartCount> parts;
    std::array<const char*, 3> lips;    // by Face
    std::array<const char*, 3> eyebrow; // by Face
    const char* eyeFramesLeft;          // + k + ".png", k = 0..4
    const char* eyeFramesRight;
};

// The order the rows of every look follow.
inline constexpr std::array<MarketState::ShopperPart, MarketState::kShopperPartCount> kPartOrder{
    MarketState::kBody,          MarketState::kEarLeft,      MarketState::kEarRight,
    MarketState::kFace,          MarketState::kNose,         MarketState::kLips,
    MarketState::kEyeAnimLeft,   MarketState::kEyeAnimRight, MarketState::kEyeWhiteLeft,
    MarketState::kEyeWhiteRight, MarketState::kEyeballLeft,  MarketState::kEyeballRight,
    MarketState::kEyebrow,       MarketState::kHair,
};

namespace rows {
using S = MarketState;
using P = PartStyle;
// By char_flag - 1. Flag 1 wears the "char3" art and flag 3 the "char1" art,
// as the level select screen names its characters.
inline constexpr std::array<ShopperLook, 4> kShopperLooks{{
    {{{
         {S::kBody, "char3_body.png", -223, 308, 20, P::Plain},
         {S::kEarLeft, "char3_ear_L.png", -282, 459, 20, P::Plain},
         {S::kEarRight, "char3_ear_R.png", -164, 461, 20, P::Plain},
         {S::kFace, "char3_face.png", -224, 476, 20, P::Plain},
         {S::kNose, "char3_nose.png", -224, 454, 20, P::Plain},
         {S::kLips, "char3_lips_happy.png", -223, 433, 20, P::Plain},
         {S::kEyeAnimLeft, "char3_eyeani_L_0.png", -251, 479, 21, P::Plain},
         {S::kEyeAnimRight, "char3_eyeani_R_0.png", -197, 479, 21, P::Plain},
         {S::kEyeWhiteLeft, "char3_eye_whitepart_L.png", -251, 479, 20, P::Plain},
         {S::kEyeWhiteRight, "char3_eye_whitepart_R.png", -198, 479, 20, P::Plain},
         {S::kEyeballLeft, "char3_eyeball_L.png", -252, 479, 20, P::Plain},
         {S::kEyeballRight, "char3_eyeball_R.png", -196, 477, 20, P::Plain},
         {S::kEyebrow, "char3_eyebrow_happy.png", -225, 503, 22, P::Plain},
         {S::kHair, "char3_hair.png", -222, 507, 22, P::Plain},
     }},
     {"char3_lips_happy.png", "char3_lips_sad.png", "char3_lips_normal.png"},
     {"char3_eyebrow_happy.png", "char3_eyebrow_sad.png", "char3_eyebrow_normal.png"},
     "char3_eyeani_L_",
     "char3_eyeani_R_"},
    {{{
         {S::kBody, "char2_body.png", -220, 288, 20, P::Plain},
         {S::kEarLeft, "char2_ear_L.png", -278, 447, 20, P::Plain},
         {S::kEarRight, "char2_ear_R.png", -159, 444, 20, P::Plain},
         {S::kFace, "char2_face.png", -218, 465, 20, P::Plain},
         {S::kNose, "char2_nose.png", -218, 440, 20, P::Plain},
         {S::kLips, "char2_lips_happy.png", -216, 422, 20, P::Plain},
         {S::kEyeAnimLeft, "char2_eyeani_L_0.png", -247, 464, 21, P::Plain},
         {S::kEyeAnimRight, "char2_eyeani_R_0.png", -189, 464, 21, P::Plain},
         {S::kEyeWhiteLeft, "char2_white_part_L.png", -248, 463, 20, P::DesignAxes},
         {S::kEyeWhiteRight, "char2_white_part_R.png", -189, 462, 20, P::DesignAxes},
         {S::kEyeballLeft, "char2_eyeball_L.png", -249, 463, 20, P::Plain},
         {S::kEyeballRight, "char2_eyeball_R.png", -189, 464, 20, P::Plain},
         {S::kEyebrow, "char2_eyebrow_happy.png", -216, 483, 22, P::Plain},
         {S::kHair, "char2_hair.png", -220, 472, 22, P::Plain},
     }},
     {"char2_lips_happy.png", "char2_lips_sad.png", "char2_lips_normal.png"},
     {"char2_eyebrow_happy.png", "char2_eyebrow_sad.png", "char2_eyebrow_normal.png"},
     "char2_eyeani_L_",
     "char2_eyeani_R_"},
    {{{
         {S::kBody, "char1_body.png", -224, 287, 20, P::Plain},
         {S::kEarLeft, "char3_ear_L.png", -292, 437, 0, P::Unadded},
         {S::kEarRight, "char3_ear_R.png", -166, 439, 0, P::Unadded},
         {S::kFace, "char1_face.png", -229, 457, 20, P::Plain},
         {S::kNose, "char1_nose.png", -229, 433, 20, P::Plain},
         {S::kLips, "char1_lips_happy.png", -229, 414, 20, P::Plain},
         {S::kEyeAnimLeft, "char1_eyeani_L_1.png", -260, 457, 21, P::Plain},
         {S::kEyeAnimRight, "char1_eyeani_R_1.png", -202, 457, 21, P::Plain},
         {S::kEyeWhiteLeft, "char1_white_part_L.png", -261, 456, 20, P::Plain},
         {S::kEyeWhiteRight, "char1_white_part_L.png", -201, 456, 20, P::Mirrored},
         {S::kEyeballLeft, "char1_eyeball_L.png", -261, 456, 20, P::Plain},
         {S::kEyeballRight, "char1_eyeball_R.png", -201, 455, 20, P::Plain},
         {S::kEyebrow, "char1_eyebrow_happy.png", -228, 481, 21, P::Plain},
         {S::kHair, "char1_hair.png", -232, 474, 20, P::Plain},
     }},
     {"char1_lips_happy.png", "char1_lips_sad.png", "char1_lips_normal.png"},
     {"char1_eyebrow_happy.png", "char1_eyebrow_sad.png", "char1_eyebrow_normal.png"},
     "char1_eye_ani_L_",
     "char1_eye_ani_R_"},
    {{{
         {S::kBody, "char4_body.png", -232, 270, 20, P::Plain},
         {S::kEarLeft, "char4_ear_L.png", -294, 416, 20, P::Plain},
         {S::kEarRight, "char4_ear_R.png", -169, 421, 20, P::Plain},
         {S::kFace, "char4_face.png", -234, 437, 20, P::Plain},
         {S::kNose, "char4_nose.png", -234, 412, 20, P::Plain},
         {S::kLips, "char4_lips_happy.png", -232, 391, 20, P::Plain},
         {S::kEyeAnimLeft, "char4_eyeani_L_0.png", -262, 439, 21, P::Plain},
         {S::kEyeAnimRight, "char4_eyeani_R_0.png", -206, 438, 21, P::Plain},
         {S::kEyeWhiteLeft, "char4_eye_whitepart_L.png", -262, 437, 20, P::Plain},
         {S::kEyeWhiteRight, "char4_eye_whitepart_R.png", -206, 437, 20, P::Plain},
         // Crosswise: the left image sits at the right eye and the right at the left.
         {S::kEyeballLeft, "char4_eyeball_L.png", -204, 436, 20, P::Plain},
         {S::kEyeballRight, "char4_eyeball_R.png", -262, 436, 20, P::Plain},
         // This look shows no eyebrows; y is raw, far above the screen.
         {S::kEyebrow, "char4_eyebrow_happy.png", -234, 229500, 21, P::OutOfSight},
         {S::kHair, "char4_hair.png", -238, 480, 20, P::Plain},
     }},
     {"char4_lips_happy.png", "char4_lips_sad.png", "char4_lips_normal.png"},
     {"char4_eyebrow_happy.png", "char4_eyebrow_sad.png", "char4_eyebrow_normal.png"},
     "char4_eyeani_L_",
     "char4_eyeani_R_"},
}};
} // namespace rows
using rows::kShopperLooks;

constexpr bool rowsFollowPartOrder() {
    for (const ShopperLook& look : kShopperLooks)
        for (std::size_t i = 0; i < kPartOrder.size(); ++i)
            if (look.parts[i].part != kPartOrder[i]) return false;
    return true;
}
static_assert(rowsFollowPartOrder(), "every look lists its parts in kPartOrder");

// --- walks -------------------------------------------------------------------
inline constexpr float kWalkShift = 500.f;     // horizontal design units of the walk-in and the walk-off
inline constexpr double kWalkInTime = 5.0;     // beside the gliding trolley
inline constexpr double kWalkOffTime = 2.0;    // out of view to the left
inline constexpr double kCounterDelay = 3.0;   // from the walk-off to standing at the counter
inline constexpr float kCounterShift = 5100.f; // design units right of the start: just past the counter
inline constexpr float kOutOfSightCounterY = -2111400.f; // raw

// --- faces ---------------------------------------------------------------------
inline constexpr double kOpeningFacePeriod = 5.5; // random faces until shopping starts
inline constexpr double kCounterFacePeriod = 3.0; // random faces while waiting at the counter
inline constexpr double kFaceHold = 1.0;          // a happy or sad face, then the normal one
inline constexpr double kFaceStep = 0.1;          // face, hair, ears, nose, eye whites, eyebrow hop
inline constexpr double kLipsHop = 0.3;
inline constexpr float kHopHeight = 2.f; // points
inline constexpr int kLipsHops = 2;
inline constexpr int kEyebrowHops = 1;
inline constexpr int kEyeFrames = 5;         // k = 0..4
inline constexpr double kEyeFrameTime = 0.1; // per frame: a blink takes 0.5 s
inline constexpr double kGlanceTime = 0.2;
inline constexpr float kGlance = 3.f; // horizontal design units: left for happy, right for sad

} // namespace chores::market
