#pragma once
// A particle emitter made from a particle file. It steps itself once a frame
// (its own scheduled update, so a paused engine or node freezes it) and emits
// maxParticles / particleLifespan particles per second into a pool sized at
// creation: no frame allocates. Particles live in the emitter node's space,
// so they move, turn and scale with the node. Noise comes from the engine's
// effects random stream, never from the game's.
//
// One frame of update(dt), in this order:
//   1. age every live particle by dt; a particle whose age reached its life
//      is dropped, the others take one step of their mode;
//   2. while emitting: emit the particles owed for the part of dt that lies
//      inside the duration (a newborn is drawn at its start, age 0);
//      emission ends once the duration has passed;
//   3. with auto-remove on, an emitter that has stopped and has no live
//      particle leaves its parent (it stays alive to the end of the frame).
#include "engine/core/Geometry.h"
#include "engine/nodes/Node.h"
#include "engine/resources/Texture.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class Random;
struct ParticleDefinition;

class ParticleSystem : public Node {
    friend struct Maker;

  public:
    // What a renderer draws for one particle: a square image of side `size`
    // points centred on `position` (the emitter node's space, origin at the
    // node's origin), turned `rotation` degrees clockwise, tinted by `color`.
    struct Particle {
        Vec2 position;
        float size = 0.f;
        float rotation = 0.f;
        Color4F color;
    };

    // Never null: a missing or unreadable file gives an empty emitter, which
    // emits nothing.
    static ParticleSystem* create(const std::string& plistFile);
    // `definition` may be null (an empty emitter).
    static ParticleSystem* createWithDefinition(std::shared_ptr<const ParticleDefinition> definition);
    const char* kind() const override { return "particle"; }

    void onEnter() override;
    void update(float dt) override;

    // Emission time in seconds from the last reset; negative emits forever.
    // Does not restart an emitter that has already stopped (resetSystem does).
    void setDuration(float seconds) { duration_ = seconds; }
    float duration() const { return duration_; }
    // True while emitting.
    bool isActive() const { return active_; }
    std::size_t particleCount() const { return count_; }
    // Pool size (maxParticles of the file).
    std::size_t capacity() const { return drawn_.size(); }
    // Ends emission; live particles finish their lives.
    void stopSystem() { active_ = false; }
    // Drops every live particle and starts emitting again from time 0.
    void resetSystem();
    // Leave the parent once emission is over and the last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool autoRemoveOnFinish() const { return autoRemove_; }

    // The particle image (held from the texture cache); null for an emitter
    // whose file names no image.
    Texture* texture() const { return texture_.get(); }
    // Draw with additive blending (see ParticleDefinition::isAdditiveBlend).
    bool additive() const;
    // The live particles, in no particular order.
    std::span<const Particle> particles() const { return {drawn_.data(), count_}; }
    const ParticleDefinition& definition() const { return *def_; }
    // The particle file it was made from, as given; empty for an emitter
    // made from a definition.
    const std::string& file() const { return file_; }

  protected:
    explicit ParticleSystem(std::shared_ptr<const ParticleDefinition> definition);

  private:
    // Per-particle state the renderer does not need.
    struct Motion {
        Vec2 start; // birth point, node space
        float age = 0.f, life = 0.f;
        Color4F startColor, endColor;
        float startSize = 0.f, endSize = 0.f;
        float startRotation = 0.f, endRotation = 0.f;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // Radius mode.
        float angle = 0.f;            // degrees
        float degreesPerSecond = 0.f; // around the birth point
        float startRadius = 0.f, endRadius = 0.f;
    };
    void stepParticles(float dt);
    void emit(float dt);
    void spawn(Random& rng);

    std::shared_ptr<const ParticleDefinition> def_;
    std::string file_;
    RefPtr<Texture> texture_;
    std::vector<Particle> drawn_; // fixed size: capacity(); the first count_ live
    std::vector<Motion> motion_;  // parallel to drawn_
    std::size_t count_ = 0;
    double rate_ = 0.0;    // particles per second
    double owed_ = 0.0;    // particles due but not yet emitted
    double elapsed_ = 0.0; // seconds since the last reset
    float duration_ = 0.f;
    bool active_ = false;
    bool autoRemove_ = false;
};

} // namespace eng
