#pragma once
// A ribbon trailing a moving node. Each frame (its own scheduled update) the
// node's position, in its parent's space, becomes a new point once it lies at
// least minSegment points from the last point added; points age and are
// dropped when fadeSeconds old. A renderer joins the points, oldest first,
// into a strip strokeWidth points wide, in the parent's space, tinted by
// color() with each point's alpha.
//
// Per frame, in this order: age every point by dt and drop those that reached
// the fade time; then add the current position if it is far enough away.
#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/resources/Texture.h"

#include <span>
#include <string>
#include <vector>

namespace eng {

class MotionStreak : public Node {
    friend struct Maker;

  public:
    struct Point {
        Vec2 position; // parent's space
        float alpha;   // 1 when added, falling linearly to 0 at the fade time
    };
    // Room for the longest fade we keep (a minute at 60 frames a second).
    static constexpr std::size_t kMaxPoints = 3600;

    // fadeSeconds: life of a point (a ribbon with no positive fade time shows
    // nothing); minSegment: points between successive points; strokeWidth:
    // points. Never null.
    static MotionStreak* create(float fadeSeconds, float minSegment, float strokeWidth, Color3B color,
                                const std::string& imageFile);
    const char* kind() const override { return "streak"; }

    void onEnter() override;
    void update(float dt) override;

    // Forgets every point; the next update starts a new ribbon where the node is.
    void reset();

    // Oldest first.
    std::span<const Point> points() const { return points_; }
    float fadeTime() const { return fade_; }
    float minSegment() const { return minSegment_; }
    float strokeWidth() const { return stroke_; }
    // The ribbon image (held from the texture cache); null without an engine.
    Texture* texture() const { return texture_.get(); }
    // The ribbon image's name, as given at creation.
    const std::string& imageName() const { return image_; }
    // Points the buffer holds at most: one per frame over the fade time.
    std::size_t capacity() const { return capacity_; }

  protected:
    MotionStreak(float fadeSeconds, float minSegment, float strokeWidth);

  private:
    float fade_;
    float minSegment_;
    float stroke_;
    std::string image_;
    RefPtr<Texture> texture_;
    std::size_t capacity_;
    std::vector<Point> points_; // reserved to capacity_ at creation
    std::vector<float> ages_;   // seconds, parallel to points_
    Vec2 last_;                 // the last point added, even once it faded
    bool hasLast_ = false;
};

} // namespace eng
