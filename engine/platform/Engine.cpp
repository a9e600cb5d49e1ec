#include "engine/platform/Engine.h"

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Notifications.h"
#include "engine/render/Renderer.h"
#include "engine/resources/AssetPaths.h"
#include "engine/resources/SettingsStore.h"
#include "engine/resources/TextureCache.h"
#include "engine/scheduler/Scheduler.h"

#include <cassert>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace eng {

namespace {
Engine* gEngine = nullptr;

std::unique_ptr<AudioDevice> orRecording(std::unique_ptr<AudioDevice> d) {
    if (d) return d;
    return std::make_unique<RecordingAudioDevice>();
}
} // namespace

Engine& Engine::create(EngineConfig config) {
    destroy();
    gEngine = new Engine(std::move(config));
    return *gEngine;
}

void Engine::destroy() {
    if (!gEngine) return;
    Engine* e = gEngine;
    // Scenes first, while every service they unhook from still exists.
    if (e->running_) {
        Scene* s = e->running_.get();
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    if (e->next_) e->next_->cleanup();
    e->running_.reset();
    e->next_.reset();
    e->touches_.clear();
    e->touchDispatcher_->clear();
    e->backKeys_->clear();
    e->actions_->clear();
    AutoreleasePool::drain();
    e->actions_->clear();
    e->scheduler_->clear();
    gEngine = nullptr; // nothing may reach the engine while it is torn down
    delete e;
}

bool Engine::exists() {
    return gEngine != nullptr;
}

Engine& Engine::get() {
    assert(gEngine && "Engine::get() before Engine::create()");
    return *gEngine;
}

Engine::Engine(EngineConfig config)
    : assets_(std::make_unique<AssetPaths>()), scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()), touchDispatcher_(std::make_unique<TouchDispatcher>()),
      backKeys_(std::make_unique<BackKeyDispatcher>()), audio_(),
      settings_(std::make_unique<SettingsStore>(config.settingsPath)),
      textures_(std::make_unique<TextureCache>(*assets_)), random_(std::make_unique<Random>(config.seed)),
      effectsRandom_(std::make_unique<Random>(config.seed ^ 0x9e3779b97f4a7c15ULL)),
      platformRandom_(std::make_unique<PlatformRandom>()),
      clock_(config.clock ? std::move(config.clock) : std::make_unique<SystemClock>()),
      notifications_(std::make_unique<Notifications>()), frameCount_(config.framesBefore) {
    assets_->setRoots(std::move(config.assetRoots));
    textures_->setExpectedSizes(std::move(config.imageSizes));
    audio_ = std::make_unique<AudioEngine>(orRecording(std::move(config.audio)), *assets_);
    scheduler_->setActionManager(actions_.get());
    input_.reserve(64);
    inputScratch_.reserve(64);
}

Engine::~Engine() = default;

void Engine::runWithScene(Scene* scene) {
    replaceScene(scene);
}

void Engine::replaceScene(Scene* scene) {
    if (!scene) {
        misuse("Engine::replaceScene null",
               "Engine::replaceScene: no scene given; create the scene first (the running one stays)");
        return;
    }
    // A scene queued earlier in this frame never ran; drop its timers and
    // actions so nothing of it lingers.
    if (next_ && next_.get() != scene) next_->cleanup();
    next_ = scene;
}

bool Engine::applySceneChange() {
    if (!next_) return false;
    RefPtr<Scene> incoming = std::move(next_);
    next_.reset();
    if (running_) {
        RefPtr<Scene> old = std::move(running_);
        running_.reset();
        // Exit first (handlers unregister, timers stop), then drop every
        // action and timer, then let it go.
        if (old->isRunning()) old->onExit();
        old->cleanup();
        actions_->removeActionsOutside(incoming.get());
    }
    running_ = incoming;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
    if (observer_) observer_->sceneStarted(running_.get());
    return true;
}

void Engine::pause() {
    if (paused_) return;
    paused_ = true;
    if (observer_) observer_->engineState("paused");
}

void Engine::resume() {
    if (!paused_) return;
    paused_ = false;
    if (observer_) observer_->engineState("resumed");
}

void Engine::stopAnimation() {
    if (!animating_) return;
    animating_ = false;
    if (observer_) observer_->engineState("stopped");
}

void Engine::startAnimation() {
    if (animating_) return;
    animating_ = true;
    if (observer_) observer_->engineState("started");
}

bool Engine::frame() {
    if (!animating_) return false;
    ++frameCount_;
    scheduler_->beginFrame(frameCount_);
    actions_->beginFrame(frameCount_);
    // The old scene's images go before the new scene's are first drawn:
    // those of its nodes that are gone go now, those of nodes its actions
    // kept until the pool lets them go at the end of this frame.
    const bool newScene = applySceneChange();
    if (newScene) textures_->releaseUnused();
    deliverInput();
    if (!paused_) scheduler_->update(kFrameTime);
    if (renderer_) renderer_->draw(running_.get());
    AutoreleasePool::drain();
    if (newScene) textures_->releaseUnused();
    return true;
}

void Engine::setFrameSize(float w, float h) {
    frame_ = {w > 0 ? w : 0, h > 0 ? h : 0};
    if (!hasDesign_) win_ = frame_;
    updateDrawScale();
}

void Engine::setDesignResolution(float w, float h, ResolutionPolicy) {
    if (w <= 0 || h <= 0) {
        misuse("Engine::setDesignResolution empty",
               "Engine::setDesignResolution: the width and height must be above 0 design points");
        return;
    }
    design_ = {w, h};
    win_ = design_;
    hasDesign_ = true;
    updateDrawScale();
}

void Engine::updateDrawScale() {
    if (frame_.width > 0 && frame_.height > 0 && win_.width > 0 && win_.height > 0)
        textures_->setDrawScale(frame_.width / win_.width, frame_.height / win_.height);
}

Vec2 Engine::convertToGL(Vec2 view) const {
    // Exact fit: each axis stretched on its own, no borders.
    const float sx = (frame_.width > 0 && win_.width > 0) ? frame_.width / win_.width : 1.f;
    const float sy = (frame_.height > 0 && win_.height > 0) ? frame_.height / win_.height : 1.f;
    return {view.x / sx, win_.height - view.y / sy};
}

Vec2 Engine::convertToUI(Vec2 world) const {
    const float sx = (frame_.width > 0 && win_.width > 0) ? frame_.width / win_.width : 1.f;
    const float sy = (frame_.height > 0 && win_.height > 0) ? frame_.height / win_.height : 1.f;
    return {world.x * sx, (win_.height - world.y) * sy};
}

void Engine::restoreGraphics() {
    textures_->dropRendererHandles();
    if (renderer_) renderer_->restoreGraphics();
}

void Engine::touchDown(int id, float x, float y) {
    input_.push_back({InputEvent::Down, id, {x, y}});
}
void Engine::touchMove(int id, float x, float y) {
    input_.push_back({InputEvent::Move, id, {x, y}});
}
void Engine::touchUp(int id, float x, float y) {
    input_.push_back({InputEvent::Up, id, {x, y}});
}
void Engine::touchCancel(int id, float x, float y) {
    input_.push_back({InputEvent::Cancel, id, {x, y}});
}
void Engine::backKey() {
    input_.push_back({InputEvent::Back, 0, {}});
}

void Engine::deliverInput() {
    if (input_.empty()) return;
    // Handlers may queue more input (they should not, but a host might from a
    // callback); that waits for the next frame.
    inputScratch_.swap(input_);
    for (const InputEvent& e : inputScratch_) {
        if (e.kind == InputEvent::Back)
            backKeys_->dispatch();
        else
            deliverTouch(e);
    }
    inputScratch_.clear();
}

void Engine::deliverTouch(const InputEvent& e) {
    auto it = touches_.find(e.id);
    switch (e.kind) {
    case InputEvent::Down: {
        if (it != touches_.end()) {
            // The same finger went down again without lifting: end the old
            // touch as cancelled so nobody keeps tracking it.
            RefPtr<Touch> old = it->second;
            touches_.erase(it);
            old->moveTo(e.view);
            dispatchOne(TouchPhase::Cancelled, old.get());
            touchDispatcher_->forget(old.get());
        }
        if (touches_.size() >= kMaxTouches) return;
        auto* t = new Touch(e.id, e.view);
        RefPtr<Touch> touch(t);
        t->release(); // RefPtr holds the only reference
        touches_.emplace(e.id, touch);
        dispatchOne(TouchPhase::Began, t);
        break;
    }
    case InputEvent::Move:
        if (it == touches_.end()) return;
        it->second->moveTo(e.view);
        dispatchOne(TouchPhase::Moved, it->second.get());
        break;
    case InputEvent::Up:
    case InputEvent::Cancel: {
        if (it == touches_.end()) return;
        RefPtr<Touch> t = it->second;
        touches_.erase(it);
        t->moveTo(e.view);
        dispatchOne(e.kind == InputEvent::Up ? TouchPhase::Ended : TouchPhase::Cancelled, t.get());
        touchDispatcher_->forget(t.get());
        break;
    }
    case InputEvent::Back:
        break;
    }
}

void Engine::dispatchOne(TouchPhase phase, Touch* t) {
    // One reused set: a drag delivers a move every frame, which must not
    // allocate.
    oneTouch_.assign(1, t);
    touchDispatcher_->dispatch(phase, oneTouch_);
}

std::string gameClassName(const Node* node) {
    if (!node) return {};
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    if (name.rfind("eng::", 0) == 0) return {};
    // Drop namespaces: the game's classes are known by their own name.
    const auto colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

} // namespace eng
