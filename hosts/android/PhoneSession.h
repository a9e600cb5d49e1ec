#pragma once
// The phone library's one game session, free of JNI so it can be driven from
// C++ as well: the native entry points only translate their arguments and
// call this.
//
// Life of a session:
//   configuring -- setAssetRoot / setDataDir / setSeed / setHost; everything
//                  else ignored
//   running     -- after the first start(): engine and game exist
//   finished    -- after shutdown(): every call ignored, for good
// All calls come on the host's drawing thread; nothing here locks.
#include "game/app/GameEntry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace chores::phone {

class PhoneSession {
  public:
    PhoneSession() = default;
    ~PhoneSession();
    PhoneSession(const PhoneSession&) = delete;
    PhoneSession& operator=(const PhoneSession&) = delete;

    // --- before the first start (ignored later) ----------------------------
    // Folder the game's art, particles and sounds are read from by plain name.
    void setAssetRoot(std::string path);
    // Folder the settings file lives in; empty keeps the settings in memory.
    void setDataDir(std::string path);
    // Fixes the session's randomness for a session that must replay (tests,
    // recorded sessions): the engine's random source and the platform
    // generator are seeded with it and the clock reads it, as in the runner,
    // so the same seed, frame size and input play the same game there and
    // here. Without it every launch is seeded from the wall clock.
    void setSeed(std::uint64_t seed);
    // The host's static methods; null (the default) is a host without them.
    void setHost(std::shared_ptr<HostCalls> host);

    // The host's drawing surface was created, width x height device pixels.
    // First call: creates the engine and the game and launches it. Later
    // calls: the surface was re-created, and the game restores its graphics
    // and tells its screens it is back, without launching again.
    void start(int width, int height);

    // One engine frame (1/60 s of game time); false when none ran (not
    // started, finished, or in the background).
    bool frame();

    // Touches in view pixels of the surface, origin top left; queued for the
    // next frame.
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    void touchCancelled(int id, float x, float y);
    void backKey();

    // The application leaves the screen / comes back.
    void pause();
    void resume();

    // Tears down the game and the engine; the session is over.
    void shutdown();

    bool running() const { return state_ == State::Running; }
    bool finished() const { return state_ == State::Finished; }
    // Class name of the running screen ("HelloWorld"), "" when none; for the
    // host's logs and for tests.
    std::string screenName() const;
    // Name of the settings file below the data folder.
    static constexpr const char* kSettingsFile = "settings.xml";

  private:
    enum class State { Configuring, Running, Finished };
    State state_ = State::Configuring;
    std::string assetRoot_;
    std::string dataDir_;
    std::optional<std::uint64_t> seed_; // empty: the wall clock's
    std::shared_ptr<HostCalls> host_;
    std::unique_ptr<GameEntry> entry_;
};

} // namespace chores::phone
