#pragma once
// The application object: created once by the native start and alive until
// the process ends; the engine calls it on launch and on every trip to the
// background and back.
#include "engine/platform/Application.h"
#include "game/app/SceneFactory.h"

namespace chores {

class AppShell : public eng::Application {
  public:
    // `firstScene` builds the first screen; the home screen unless a host
    // asked to start elsewhere. Null: the launch is refused (see below).
    explicit AppShell(SceneFactory firstScene = defaultFirstScene());

    // The launch sequence, in this order: background music on (looping) at
    // volume 1; "OpenMainScreenPopup" false and flushed; 2D projection; view
    // attached; the 1024 x 768 exact-fit design frame; the first scene.
    // False, with nothing done, when there is no first scene to run.
    bool applicationDidFinishLaunching() override;
    // No frames, no music, no effects while away.
    void applicationDidEnterBackground() override;
    // Frames and sound back on, then the sound switch's state re-applied.
    void applicationWillEnterForeground() override;

    // The host's full-screen advertisement ("displayInterstitial" "()V");
    // skipped when the host lacks the class or the method. Needs no
    // application state, so screens reach it even without an AppShell.
    static void ShowFullScreenAd();

    static SceneFactory defaultFirstScene();

  private:
    SceneFactory firstScene_;
};

} // namespace chores
