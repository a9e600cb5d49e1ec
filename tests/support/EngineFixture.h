#pragma once
// A fresh engine per test: recording audio, in-memory settings, the test
// fixtures folder as the only asset root, seed 1.
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Ref.h"
#include "engine/platform/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace eng::test {

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        EngineConfig cfg;
        auto dev = std::make_unique<RecordingAudioDevice>();
        audio = dev.get();
        cfg.audio = std::move(dev);
        cfg.assetRoots = {CHORES_TEST_FIXTURES};
        cfg.clock = std::make_unique<FixedClock>(1000);
        engine = &Engine::create(std::move(cfg));
        engine->setFrameSize(1024, 768);
        engine->setDesignResolution(1024, 768, ResolutionPolicy::ExactFit);
    }
    void TearDown() override {
        Engine::destroy();
        AutoreleasePool::drain();
    }
    // Runs n frames.
    void run(int n) { engine->frames(n); }
    // Runs round(seconds * 60) frames.
    void runSeconds(double s) { engine->frames(static_cast<int>(s * 60.0 + 0.5)); }

    Engine* engine = nullptr;
    RecordingAudioDevice* audio = nullptr;
};

} // namespace eng::test
