#include "hosts/android/PhoneSession.h"

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Engine.h"
#include "hosts/android/SilentAudioDevice.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace chores::phone {

namespace {

// The engine, while this session's game is live and the engine still exists
// (a call after a teardown elsewhere finds none and is ignored).
eng::Engine* liveEngine(bool running) {
    return running && eng::Engine::exists() ? &eng::Engine::get() : nullptr;
}

} // namespace

PhoneSession::~PhoneSession() {
    shutdown();
}

void PhoneSession::setAssetRoot(std::string path) {
    if (state_ == State::Configuring) assetRoot_ = std::move(path);
}

void PhoneSession::setDataDir(std::string path) {
    if (state_ == State::Configuring) dataDir_ = std::move(path);
}

void PhoneSession::setSeed(std::uint64_t seed) {
    if (state_ == State::Configuring) seed_ = seed;
}

void PhoneSession::setHost(std::shared_ptr<HostCalls> host) {
    if (state_ == State::Configuring) host_ = std::move(host);
}

void PhoneSession::start(int width, int height) {
    if (state_ == State::Finished) return;
    if (state_ == State::Configuring) {
        // Every run draws differently on the phone, unless the host fixed the
        // seed; then the clock reads it too, as the runner's does.
        std::unique_ptr<eng::Clock> clock;
        if (seed_)
            clock = std::make_unique<eng::FixedClock>(static_cast<std::int64_t>(*seed_));
        else
            clock = std::make_unique<eng::SystemClock>();
        const std::uint64_t seed = seed_.value_or(static_cast<std::uint64_t>(clock->nowSeconds()));
        eng::EngineConfig cfg;
        cfg.seed = seed;
        cfg.clock = std::move(clock);
        cfg.audio = std::make_unique<SilentAudioDevice>();
        if (!assetRoot_.empty()) {
            cfg.assetRoots = {assetRoot_};
            // The folder is the generated pack, manifest and all.
            cfg.imageSizes = eng::ImageSizes::inPack(assetRoot_);
        }
        if (!dataDir_.empty()) {
            // A missing folder would leave the settings unsaved; make it, and if
            // that fails the store reads as defaults and keeps them in memory.
            std::error_code ec;
            std::filesystem::create_directories(dataDir_, ec);
            cfg.settingsPath = (std::filesystem::path(dataDir_) / kSettingsFile).string();
        }
        // The platform generator from the same seed, as the runner and the
        // player seed theirs.
        eng::Engine::create(std::move(cfg)).platformRandom().seed(static_cast<std::uint32_t>(seed));
        entry_ = makeGameEntry(LaunchOptions{}, host_);
        state_ = State::Running;
    }
    if (liveEngine(running()) && entry_) entry_->nativeStart(width, height);
}

bool PhoneSession::frame() {
    eng::Engine* e = liveEngine(running());
    return e ? e->frame() : false;
}

void PhoneSession::touchBegan(int id, float x, float y) {
    if (eng::Engine* e = liveEngine(running())) e->touchDown(id, x, y);
}

void PhoneSession::touchMoved(int id, float x, float y) {
    if (eng::Engine* e = liveEngine(running())) e->touchMove(id, x, y);
}

void PhoneSession::touchEnded(int id, float x, float y) {
    if (eng::Engine* e = liveEngine(running())) e->touchUp(id, x, y);
}

void PhoneSession::touchCancelled(int id, float x, float y) {
    if (eng::Engine* e = liveEngine(running())) e->touchCancel(id, x, y);
}

void PhoneSession::backKey() {
    if (eng::Engine* e = liveEngine(running())) e->backKey();
}

void PhoneSession::pause() {
    if (liveEngine(running()) && entry_) entry_->enterBackground();
}

void PhoneSession::resume() {
    if (liveEngine(running()) && entry_) entry_->enterForeground();
}

void PhoneSession::shutdown() {
    if (state_ == State::Finished) return;
    const bool wasRunning = running();
    state_ = State::Finished;
    // The game first, while the engine it unhooks from still exists.
    entry_.reset();
    if (wasRunning) eng::Engine::destroy();
    host_.reset();
}

std::string PhoneSession::screenName() const {
    const eng::Engine* e = liveEngine(running());
    const eng::Scene* scene = e ? e->runningScene() : nullptr;
    if (!scene) return {};
    for (const eng::Node* child : scene->children()) {
        std::string name = eng::gameClassName(child);
        if (!name.empty()) return name;
    }
    return eng::gameClassName(scene);
}

} // namespace chores::phone
