#include "game/app/AppShell.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Engine.h"
#include "engine/resources/SettingsStore.h"
#include "game/app/DesignFrame.h"
#include "game/app/Globals.h"
#include "game/app/SettingsKeys.h"
#include "game/app/SoundSwitch.h"
#include "game/bridge/HostBridge.h"
#include "game/bridge/HostClass.h"
#include "game/screens/HelloWorld.h"

namespace chores {

AppShell::AppShell(SceneFactory firstScene) : firstScene_(firstScene) {}

SceneFactory AppShell::defaultFirstScene() {
    return &HelloWorld::scene;
}

bool AppShell::applicationDidFinishLaunching() {
    if (!firstScene_) return false;
    eng::Engine& e = eng::Engine::get();
    e.audio().playBackgroundMusic("BG_SOUND.m4a", true);
    e.audio().setBackgroundMusicVolume(1.f);
    e.settings().setBool(kOpenMainScreenPopup, false);
    e.settings().flush();
    e.setProjection2D();
    e.attachView();
    My_ScreenSize = eng::Size{kDesignWidth, kDesignHeight};
    e.setDesignResolution(My_ScreenSize.width, My_ScreenSize.height, eng::ResolutionPolicy::ExactFit);
    e.runWithScene(firstScene_());
    return true;
}

void AppShell::applicationDidEnterBackground() {
    eng::Engine& e = eng::Engine::get();
    e.stopAnimation();
    e.audio().pauseBackgroundMusic();
    e.audio().pauseAllEffects();
}

void AppShell::applicationWillEnterForeground() {
    eng::Engine& e = eng::Engine::get();
    e.startAnimation();
    e.audio().resumeBackgroundMusic();
    e.audio().resumeAllEffects();
    applySound();
}

void AppShell::ShowFullScreenAd() {
    HostBridge::current().callStatic(kHostClass, kDisplayInterstitial, kDisplayInterstitialSignature);
}

} // namespace chores
