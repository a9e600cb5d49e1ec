#pragma once
// The runner's trace: JSON Lines, one event per line, each stamped with the
// engine's frame count at the moment it happens (0 before the first frame).
// It watches the engine (scene starts, pause and frame-loop changes), the
// audio engine, the settings store, the platform log, the notifications
// posted and the host calls; with random draws on, the engine's and the
// platform's random sources (not the effects' stream of particle noise,
// which never changes what the game does). The runner adds its own
// relaunches and failed checks.
//
// A trace file gets each line whole, in one write, as the event happens:
// nothing waits in a buffer of ours, so a run that crashes or is killed
// leaves a trace of everything up to its last event, ending on a whole line.
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Engine.h"

#include <ostream>
#include <string>

namespace chores::sim {

class TraceWriter final : public eng::EngineObserver {
  public:
    // Writes to `out`, which must outlive the writer; null traces nothing.
    explicit TraceWriter(std::ostream* out = nullptr) : out_(out) {}
    ~TraceWriter() override;
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Writes to the file at `path` instead (emptied first); false when it
    // cannot be opened. closeFile() closes it: false when any write failed.
    bool openFile(const std::string& path);
    bool closeFile();
    // Hooks every source of events into this writer; detach() undoes it.
    void attach(eng::Engine& engine);
    void detach();
    // Whether the next attach() hooks the random sources too.
    void traceRandom(bool on) { traceRandom_ = on; }

    void sceneStarted(eng::Scene* scene) override;
    void engineState(const char* state) override;
    void audio(const eng::AudioEvent& e);
    void host(const char* method);
    void log(std::string_view text);
    void settings(const std::string& key, bool value);
    void notify(const std::string& name);
    // `source`: "engine" or "platform".
    void random(const char* source, std::int64_t value);
    void relaunch();
    void expectFailed(int line, const std::string& message);

    // False once a write has failed.
    bool good() const { return !failed_ && (!out_ || out_->good()); }
    std::uint64_t lines() const { return lines_; }

  private:
    void emit(const std::string& body);
    void writeLine(const std::string& line);
    std::ostream* out_;
    int fd_ = -1; // the trace file, when there is one
    bool failed_ = false;
    bool traceRandom_ = false;
    eng::Engine* engine_ = nullptr;
    std::uint64_t lines_ = 0;
};

// The class name a trace and a dump give the running screen: the game class
// of the scene's first child that has one, else the scene's own.
std::string screenName(const eng::Scene* scene);

} // namespace chores::sim
