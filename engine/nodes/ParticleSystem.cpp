#include "engine/nodes/ParticleSystem.h"

#include "engine/core/Make.h"
#include "engine/core/Random.h"
#include "engine/platform/Engine.h"
#include "engine/resources/ParticleDefinition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {

namespace {

// Slack for sums of 1/60 s steps landing on a life or duration they name.
constexpr double kSlack = 1e-6;

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.f;
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Color4F lerp(const Color4F& a, const Color4F& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// value + variance * u, u uniform in [-1, 1].
float vary(Random& rng, float value, float variance) {
    return value + variance * rng.minusOneToOne();
}

Color4F varyColor(Random& rng, const Color4F& value, const Color4F& variance) {
    const float r = clamp01(vary(rng, value.r, variance.r));
    const float g = clamp01(vary(rng, value.g, variance.g));
    const float b = clamp01(vary(rng, value.b, variance.b));
    const float a = clamp01(vary(rng, value.a, variance.a));
    return {r, g, b, a};
}

// Degrees clockwise, as node rotations are, for an image facing +x.
float headingOf(Vec2 v) {
    return -std::atan2(v.y, v.x) * 180.f / std::numbers::pi_v<float>;
}

} // namespace

ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleDefinition> definition)
    : def_(definition ? std::move(definition) : std::make_shared<const ParticleDefinition>()) {
    const auto n = static_cast<std::size_t>(def_->maxParticles);
    drawn_.resize(n);
    motion_.resize(n);
    rate_ = def_->emissionRate();
    duration_ = def_->duration;
    active_ = !def_->empty();
    if (Engine::exists()) texture_ = def_->texture(Engine::get().textures());
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* p = createWithDefinition(ParticleDefinition::load(plistFile));
    p->file_ = plistFile;
    return p;
}

ParticleSystem* ParticleSystem::createWithDefinition(std::shared_ptr<const ParticleDefinition> definition) {
    return make<ParticleSystem>(std::move(definition));
}

bool ParticleSystem::additive() const {
    return def_->additive();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    count_ = 0;
    owed_ = 0.0;
    elapsed_ = 0.0;
    active_ = !def_->empty();
}

void ParticleSystem::update(float dt) {
    stepParticles(dt);
    emit(dt);
    if (autoRemove_ && !active_ && count_ == 0 && parent()) {
        // The parent may hold the only reference; keep this node alive until
        // the end of the frame, as the scheduler is still inside our update.
        retain();
        autorelease();
        removeFromParent(true);
    }
}

void ParticleSystem::stepParticles(float dt) {
    const ParticleDefinition& d = *def_;
    const bool radius = d.radiusMode();
    std::size_t i = 0;
    while (i < count_) {
        Motion& m = motion_[i];
        Particle& p = drawn_[i];
        m.age += dt;
        if (m.age + kSlack >= m.life) {
            // Swap-remove keeps the live particles packed at the front.
            --count_;
            motion_[i] = motion_[count_];
            drawn_[i] = drawn_[count_];
            continue;
        }
        const float t = m.age / m.life;
        if (radius) {
            m.angle += m.degreesPerSecond * dt;
            const float r = lerp(m.startRadius, m.endRadius, t);
            const float a = radians(m.angle);
            p.position = m.start - Vec2{std::cos(a), std::sin(a)} * r;
        } else {
            // r points from the birth point to the particle, t is r turned a
            // quarter anticlockwise; both are zero at the birth point.
            Vec2 r = p.position - m.start;
            const float len = r.length();
            r = len > 0.f ? r * (1.f / len) : Vec2{};
            const Vec2 tangent{-r.y, r.x};
            m.velocity = m.velocity + (r * m.radialAccel + tangent * m.tangentialAccel + d.gravity) * dt;
            p.position = p.position + m.velocity * dt;
        }
        p.size = std::max(0.f, lerp(m.startSize, m.endSize, t));
        p.color = lerp(m.startColor, m.endColor, t);
        if (radius || !d.rotationIsDir)
            p.rotation = lerp(m.startRotation, m.endRotation, t);
        else if (m.velocity.x != 0.f || m.velocity.y != 0.f)
            p.rotation = headingOf(m.velocity); // at rest it keeps its last heading
        ++i;
    }
}

void ParticleSystem::emit(float dt) {
    if (!active_ || !Engine::exists()) return;
    // Only the part of this frame inside the duration emits, so a burst of
    // d seconds gives floor(d * rate) particles whatever the frame length.
    double window = dt;
    if (duration_ >= 0.f) window = std::clamp(static_cast<double>(duration_) - elapsed_, 0.0, window);
    elapsed_ += dt;
    owed_ += window * rate_;
    Random& rng = Engine::get().effectsRandom();
    while (owed_ + kSlack >= 1.0 && count_ < drawn_.size()) {
        spawn(rng);
        owed_ -= 1.0;
    }
    // A full pool does not build a backlog to spray out when slots free.
    owed_ = std::min(owed_, 1.0);
    if (duration_ >= 0.f && elapsed_ + kSlack >= duration_) active_ = false;
}

void ParticleSystem::spawn(Random& rng) {
    const ParticleDefinition& d = *def_;
    // The draws happen in a fixed order whatever the variances, so a file
    // edit that changes one value does not reshuffle every other one.
    const float life = std::max(0.f, vary(rng, d.particleLifespan, d.particleLifespanVariance));
    const Vec2 start{d.sourcePositionVariance.x * rng.minusOneToOne(),
                     d.sourcePositionVariance.y * rng.minusOneToOne()};
    const Color4F startColor = varyColor(rng, d.startColor, d.startColorVariance);
    const Color4F endColor = varyColor(rng, d.finishColor, d.finishColorVariance);
    const float startSize = std::max(0.f, vary(rng, d.startParticleSize, d.startParticleSizeVariance));
    const float endSize = std::max(0.f, vary(rng, d.finishParticleSize, d.finishParticleSizeVariance));
    const float startRotation = vary(rng, d.rotationStart, d.rotationStartVariance);
    const float endRotation = vary(rng, d.rotationEnd, d.rotationEndVariance);
    const float angle = vary(rng, d.angle, d.angleVariance);

    Motion m;
    m.start = start;
    m.life = life;
    m.startColor = startColor;
    m.endColor = endColor;
    m.startSize = startSize;
    m.endSize = endSize;
    m.startRotation = startRotation;
    m.endRotation = endRotation;
    Particle p{start, startSize, startRotation, startColor};
    if (d.radiusMode()) {
        m.startRadius = vary(rng, d.maxRadius, d.maxRadiusVariance);
        m.endRadius = vary(rng, d.minRadius, d.minRadiusVariance);
        m.degreesPerSecond = vary(rng, d.rotatePerSecond, d.rotatePerSecondVariance);
        m.angle = angle;
        const float a = radians(angle);
        p.position = start - Vec2{std::cos(a), std::sin(a)} * m.startRadius;
    } else {
        const float speed = vary(rng, d.speed, d.speedVariance);
        m.radialAccel = vary(rng, d.radialAcceleration, d.radialAccelVariance);
        m.tangentialAccel = vary(rng, d.tangentialAcceleration, d.tangentialAccelVariance);
        const float a = radians(angle);
        m.velocity = Vec2{std::cos(a), std::sin(a)} * speed;
        if (d.rotationIsDir && speed != 0.f) p.rotation = headingOf(m.velocity);
    }
    // A particle without life would never be drawn; its draws are spent all
    // the same, keeping the stream in step.
    if (!(life > 0.f)) return;
    motion_[count_] = m;
    drawn_[count_] = p;
    ++count_;
}

} // namespace eng
