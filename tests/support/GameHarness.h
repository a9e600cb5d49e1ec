#pragma once
// Drives the game's real screens headless: a fresh engine per test (recording
// audio, settings in a temporary folder, art of known sizes made on the spot,
// seed 1), a recording host bridge, and helpers to build a screen with its
// scene factory, run frames, touch design points and look at what happened.
// Launches and input go through the runner's GameDriver, so a helper here
// and the script command of the same name drive the game the same way, and
// play() takes the runner's script lines themselves.
//
// Frames: frameCount() counts frames run. A screen built before frame f+1
// (by start<>() or by a callback during frame f) runs from frame f+1, so its
// "after t seconds" is frame f + round(t * 60).
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Ref.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Engine.h"
#include "game/app/Globals.h"
#include "game/bridge/HostBridge.h"
#include "game/bridge/RecordingHostBridge.h"
#include "hosts/sim/GameDriver.h"
#include "hosts/sim/Script.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace chores::test {

// A PNG cut after its header: all the texture cache reads to size an image.
inline std::string pngHeader(int width, int height) {
    auto crc32 = [](const unsigned char* p, std::size_t n) {
        std::uint32_t c = 0xFFFFFFFFu;
        for (std::size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return c ^ 0xFFFFFFFFu;
    };
    auto be32 = [](std::string& s, std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFFu));
    };
    std::string s{"\x89PNG\r\n\x1a\n", 8};
    be32(s, 13);
    std::string chunk = "IHDR";
    be32(chunk, static_cast<std::uint32_t>(width));
    be32(chunk, static_cast<std::uint32_t>(height));
    chunk += std::string{"\x08\x06\x00\x00\x00", 5}; // 8-bit RGBA, no interlace
    s += chunk;
    be32(s, crc32(reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size()));
    return s;
}

struct SoundEvent {
    std::uint64_t frame;
    eng::AudioEvent event;
};

struct SceneStart {
    std::uint64_t frame;
    std::string screen; // class name of the scene's first layer
};

class GameHarness : public ::testing::Test, public eng::EngineObserver {
  protected:
    // Art a test writes of its own, in pixels.
    struct Art {
        const char* name;
        int width, height;
    };
    // The game's art at the sizes the asset manifest gives it, in pixels
    // (= points at scale 1), and two buttons of the tests' own.
    void writeManifestArt() {
        std::ifstream in(CHORES_ASSET_MANIFEST);
        ASSERT_TRUE(in) << "cannot read " << CHORES_ASSET_MANIFEST;
        for (std::string line; std::getline(in, line);) {
            std::istringstream row(line);
            std::string name, kind, size;
            if (!std::getline(row, name, '\t') || !std::getline(row, kind, '\t') || kind != "image") continue;
            std::getline(row, size, '\t');
            int width = 0, height = 0;
            if (std::sscanf(size.c_str(), "%dx%d", &width, &height) == 2) art(name, width, height);
        }
        art("btn_a.png", 100, 100);
        art("btn_b.png", 100, 50);
    }

    void SetUp() override {
        ASSERT_FALSE(assets.path().empty());
        writeManifestArt();
        host = std::make_shared<RecordingHostBridge>(true);
        HostBridge::setCurrent(host);
        makeEngine();
    }

    void TearDown() override {
        driver.end();
        eng::AutoreleasePool::drain();
        HostBridge::setCurrent(nullptr);
    }

    // Writes an image of that size into the asset folder.
    void art(const std::string& name, int width, int height) {
        assets.write(name, pngHeader(width, height));
        artSizes[name] = eng::Size{static_cast<float>(width), static_cast<float>(height)};
    }
    // The size art() last wrote `name` at; zero for none.
    eng::Size artSize(const std::string& name) const {
        const auto at = artSizes.find(name);
        return at == artSizes.end() ? eng::Size{} : at->second;
    }

    // A new engine over the same asset and settings folder (a new process:
    // the game's globals start again as well).
    void makeEngine() {
        eng::EngineConfig cfg;
        auto dev = std::make_unique<eng::RecordingAudioDevice>();
        device = dev.get();
        cfg.audio = std::move(dev);
        cfg.assetRoots = {assets.path()};
        cfg.settingsPath = assets / "settings.xml";
        cfg.clock = std::make_unique<eng::FixedClock>(1000);
        cfg.seed = seed;
        engine = &driver.launch(std::move(cfg));
        engine->setFrameSize(1024, 768);
        engine->setDesignResolution(1024, 768, eng::ResolutionPolicy::ExactFit);
        engine->setObserver(this);
        engine->audio().listener = [this](const eng::AudioEvent& e) {
            sounds.push_back({engine->frameCount(), e});
        };
        sounds.clear();
        scenes.clear();
    }

    // --- screens -----------------------------------------------------------
    // Runs `L`'s scene from the next frame on and returns its layer.
    template <class L> L* start() {
        eng::Scene* s = L::scene();
        engine->runWithScene(s);
        return s->childCount() ? dynamic_cast<L*>(s->children().front()) : nullptr;
    }
    // The running (or, before the next frame, pending) scene's layer as `L`.
    template <class L> L* screen() const {
        eng::Scene* s = engine->pendingScene() ? engine->pendingScene() : engine->runningScene();
        if (!s || s->childCount() == 0) return nullptr;
        return dynamic_cast<L*>(s->children().front());
    }
    // Class name of the running scene's layer ("" for none).
    std::string runningScreen() const {
        eng::Scene* s = engine->runningScene();
        return (s && s->childCount()) ? eng::gameClassName(s->children().front()) : std::string{};
    }
    void sceneStarted(eng::Scene* s) override {
        scenes.push_back(
            {engine->frameCount(), s->childCount() ? eng::gameClassName(s->children().front()) : ""});
    }

    // --- time ------------------------------------------------------------------
    std::uint64_t frameCount() const { return engine->frameCount(); }
    void runFrames(int n) { driver.frames(n); }
    void runSeconds(double s) { driver.frames(std::lround(s * 60.0)); }
    // Runs until `frame` frames have been run in all.
    void runTo(std::uint64_t frame) {
        while (engine->frameCount() < frame && engine->frame()) {
        }
    }
    static std::uint64_t framesFor(double seconds) {
        return static_cast<std::uint64_t>(std::lround(seconds * 60.0));
    }

    // --- touches at design points (delivered in the next frame) -----------
    void down(float x, float y, int id = 0) { driver.down(id, x, y); }
    void move(float x, float y, int id = 0) { driver.move(id, x, y); }
    void up(float x, float y, int id = 0) { driver.up(id, x, y); }
    void cancel(float x, float y, int id = 0) { driver.cancel(id, x, y); }
    // The script's tap and one frame more, so the lift is delivered; returns
    // the frame the finger lifted in.
    std::uint64_t tap(float x, float y) {
        driver.tap(x, y);
        driver.frames(1);
        return engine->frameCount();
    }
    std::uint64_t tap(eng::Vec2 p) { return tap(p.x, p.y); }
    // The script's drag with `steps` moves and one frame more: down, the
    // moves one frame apart ending on (x2, y2), up; returns the frame the
    // finger lifted in.
    std::uint64_t drag(float x1, float y1, float x2, float y2, int steps = 10) {
        driver.drag(x1, y1, x2, y2, steps);
        driver.frames(1);
        return engine->frameCount();
    }
    void backKey() { driver.back(); }

    // Plays lines of a runner script (Script.h) on the screen built here:
    // its frames and touches, and its `expect` lines as checks of this test.
    // What only the runner does (dump, screenshot, relaunch) fails the test.
    void play(std::string_view script) {
        const sim::ScriptParse parsed = sim::parseScript(script);
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        for (const sim::ScriptCommand& c : parsed.commands) {
            if (driver.play(c)) continue;
            if (c.op != sim::ScriptCommand::Op::Expect) {
                ADD_FAILURE() << "line " << c.line << ": the harness plays no dump, screenshot or relaunch";
                continue;
            }
            if (const std::optional<std::string> failure = driver.check(c.expect))
                ADD_FAILURE() << "line " << c.line << ": " << *failure;
        }
    }

    // --- the scene graph ------------------------------------------------------
    // The running scene; before the first frame, the one waiting to run.
    eng::Node* root() const {
        return engine->runningScene() ? engine->runningScene() : engine->pendingScene();
    }
    // Depth first, the running scene and everything under it.
    void walk(const std::function<void(eng::Node*)>& f, eng::Node* from = nullptr) const {
        eng::Node* n = from ? from : root();
        if (!n) return;
        f(n);
        for (eng::Node* c : n->children()) walk(f, c);
    }
    template <class T> std::vector<T*> all() const {
        std::vector<T*> out;
        walk([&](eng::Node* n) {
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        });
        return out;
    }
    // The first sprite showing `image` that is not a menu item's picture.
    eng::Sprite* sprite(const std::string& image) const {
        for (eng::Sprite* s : all<eng::Sprite>())
            if (s->imageName() == image && !dynamic_cast<eng::MenuItem*>(s->parent())) return s;
        return nullptr;
    }
    // The first menu item whose normal picture is `image`.
    eng::MenuItemImage* item(const std::string& image) const {
        for (eng::MenuItemImage* i : all<eng::MenuItemImage>())
            if (auto* s = dynamic_cast<eng::Sprite*>(i->normalImage()); s && s->imageName() == image)
                return i;
        return nullptr;
    }
    eng::Node* tagged(int tag) const {
        eng::Node* found = nullptr;
        walk([&](eng::Node* n) {
            if (!found && n->tag() == tag) found = n;
        });
        return found;
    }
    // World centre of a node's content, where a tap hits it.
    static eng::Vec2 centre(const eng::Node* n) {
        const eng::Size s = n->contentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    // --- sound and host calls ------------------------------------------------
    std::vector<SoundEvent> soundsOf(eng::AudioEvent::Kind kind) const {
        std::vector<SoundEvent> out;
        for (const SoundEvent& e : sounds)
            if (e.event.kind == kind) out.push_back(e);
        return out;
    }
    // Files played as effects, in order.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const SoundEvent& e : soundsOf(eng::AudioEvent::Kind::EffectPlay)) out.push_back(e.event.file);
        return out;
    }
    std::size_t effectCount(const std::string& file) const {
        std::size_t n = 0;
        for (const std::string& f : effects()) n += f == file ? 1 : 0;
        return n;
    }
    std::size_t hostCalls(const std::string& method) const { return host->count(method); }

    std::uint64_t seed = 1;
    eng::test::TempDir assets;
    sim::GameDriver driver;
    eng::Engine* engine = nullptr;
    eng::RecordingAudioDevice* device = nullptr;
    std::shared_ptr<RecordingHostBridge> host;
    std::vector<SoundEvent> sounds;
    std::vector<SceneStart> scenes;
    std::map<std::string, eng::Size> artSizes;
};

} // namespace chores::test
