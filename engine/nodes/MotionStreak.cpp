#include "engine/nodes/MotionStreak.h"

#include "engine/core/Make.h"
#include "engine/platform/Engine.h"
#include "engine/resources/TextureCache.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Slack for sums of 1/60 s steps landing on the fade time.
constexpr float kSlack = 1e-6f;
} // namespace

MotionStreak::MotionStreak(float fadeSeconds, float minSegment, float strokeWidth)
    : fade_(fadeSeconds > 0.f ? fadeSeconds : 0.f), // NaN reads as no fade time too
      minSegment_(minSegment > 0.f ? minSegment : 0.f), stroke_(strokeWidth > 0.f ? strokeWidth : 0.f) {
    // At most one point a frame, each living fade_ seconds, plus the one
    // added in the frame the oldest is dropped.
    const double frames = std::ceil(static_cast<double>(fade_) / Engine::kFrameTime);
    capacity_ = fade_ > 0.f ? static_cast<std::size_t>(std::min(frames + 1.0, double{kMaxPoints})) : 0;
    points_.reserve(capacity_);
    ages_.reserve(capacity_);
}

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float strokeWidth, Color3B color,
                                   const std::string& imageFile) {
    auto* s = make<MotionStreak>(fadeSeconds, minSegment, strokeWidth);
    s->setColor(color);
    s->image_ = imageFile;
    if (Engine::exists()) s->texture_ = Engine::get().textures().get(imageFile);
    return s;
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::reset() {
    points_.clear();
    ages_.clear();
    hasLast_ = false;
}

void MotionStreak::update(float dt) {
    if (capacity_ == 0) return;
    // Ages grow towards the front, so the faded points are a prefix.
    std::size_t faded = 0;
    for (std::size_t i = 0; i < ages_.size(); ++i) {
        ages_[i] += dt;
        if (ages_[i] + kSlack >= fade_) faded = i + 1;
    }
    points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(faded));
    ages_.erase(ages_.begin(), ages_.begin() + static_cast<std::ptrdiff_t>(faded));
    for (std::size_t i = 0; i < points_.size(); ++i) points_[i].alpha = 1.f - ages_[i] / fade_;

    const Vec2 here = position();
    const float moved = hasLast_ ? (here - last_).length() : 0.f;
    // A segment of length zero has no direction to draw, so standing still
    // adds nothing even with no minimum.
    if (hasLast_ && (moved < minSegment_ || moved == 0.f)) return;
    if (points_.size() == capacity_) {
        points_.erase(points_.begin());
        ages_.erase(ages_.begin());
    }
    points_.push_back({here, 1.f});
    ages_.push_back(0.f);
    last_ = here;
    hasLast_ = true;
}

} // namespace eng
