/*
 * Turns engine callbacks and the runner's own notes into JSON lines. Between attach() and detach()
 * the hooks call the event methods here; each builds the members of one JSON object and passes
 * them to emit(), which adds the frame count and hands the line to writeLine(). An open file takes
 * the lines in place of the stream given at construction. The frame count comes from the attached
 * engine, so an event traced while none is attached is stamped 0.
 */
#include "hosts/sim/TraceWriter.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Notifications.h"
#include "engine/resources/SettingsStore.h"
#include "hosts/sim/Json.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace chores::sim {

namespace {

using Kind = eng::AudioEvent::Kind;

// The switch has no default, so a compiler can warn about a kind left out; such a value would be
// traced as "audio".
const char* audioName(Kind k) {
    switch (k) {
    case Kind::MusicPlay:
        return "music_play";
    case Kind::MusicPause:
        return "music_pause";
    case Kind::MusicResume:
        return "music_resume";
    case Kind::MusicStop:
        return "music_stop";
    case Kind::MusicVolume:
        return "music_volume";
    case Kind::EffectPlay:
        return "effect";
    case Kind::EffectStop:
        return "effect_stop";
    case Kind::EffectsStopAll:
        return "effects_stop_all";
    case Kind::EffectsPauseAll:
        return "effects_pause_all";
    case Kind::EffectsResumeAll:
        return "effects_resume_all";
    case Kind::EffectsVolume:
        return "effects_volume";
    }
    return "audio";
}

} // namespace

// Looks at direct children only, in order; a null scene gives an empty name.
std::string screenName(const eng::Scene* scene) {
    if (!scene) return {};
    for (const eng::Node* child : scene->children()) {
        std::string name = eng::gameClassName(child);
        if (!name.empty()) return name;
    }
    return eng::gameClassName(scene);
}

// Hooks go first, as they hold a pointer to this writer. The result of closing is lost here, so a
// caller who needs it calls closeFile() beforehand.
TraceWriter::~TraceWriter() {
    detach();
    closeFile();
}

bool TraceWriter::openFile(const std::string& path) {
    closeFile();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Reset after closeFile(), which may set it for the previous file.
    failed_ = false;
    return fd_ >= 0;
}

bool TraceWriter::closeFile() {
    if (fd_ < 0) return good();
    // A failed close counts as a failed write. The flag outlasts the descriptor, so a second call
    // gives the same answer.
    if (::close(fd_) != 0) failed_ = true;
    fd_ = -1;
    return good();
}

void TraceWriter::attach(eng::Engine& engine) {
    engine_ = &engine;
    engine.setObserver(this);
    engine.audio().listener = [this](const eng::AudioEvent& e) { audio(e); };
    engine.settings().onWrite = [this](const std::string& key, bool value) { settings(key, value); };
    engine.notifications().onPost = [this](const std::string& name) { notify(name); };
    // Read only here: traceRandom() has no effect on an engine already attached.
    if (traceRandom_) {
        engine.random().onDraw = [this](std::uint32_t v) { random("engine", v); };
        engine.platformRandom().onDraw = [this](std::int32_t v) { random("platform", v); };
    }
    eng::setLogSink([this](std::string_view line) { log(line); });
}

void TraceWriter::detach() {
    if (!engine_) return;
    // The log sink belongs to no engine, so it is cleared even when the engine has gone.
    eng::setLogSink(nullptr);
    // The pointer is compared before it is used: an engine that has already ended must not be
    // touched.
    if (eng::Engine::exists() && &eng::Engine::get() == engine_) {
        engine_->setObserver(nullptr);
        engine_->audio().listener = nullptr;
        engine_->settings().onWrite = nullptr;
        engine_->notifications().onPost = nullptr;
        engine_->random().onDraw = nullptr;
        engine_->platformRandom().onDraw = nullptr;
    }
    engine_ = nullptr;
}

// `body` is the object's members without braces: "ev":"relaunch" at frame 120 becomes
// {"frame":120,"ev":"relaunch"}. Lines are counted even when there is nowhere to write them.
void TraceWriter::emit(const std::string& body) {
    ++lines_;
    if (fd_ < 0 && !out_) return;
    const std::uint64_t frame = engine_ ? engine_->frameCount() : 0;
    writeLine("{\"frame\":" + std::to_string(frame) + ',' + body + "}\n");
}

// One write() a line: the kernel has the whole line before the game goes on,
// and what the kernel has outlives the process, however that ends. A write
// comes back short only when the disk fills or fails; the rest is then
// written again, and that write reports the error.
void TraceWriter::writeLine(const std::string& line) {
    if (fd_ < 0) {
        *out_ << line;
        return;
    }
    // After one failure nothing more is written, so no later event lands behind a torn line.
    if (failed_) return;
    std::size_t done = 0;
    while (done < line.size()) {
        // If 40 of 60 bytes are taken, the next pass offers the last 20. A signal's interruption
        // is retried; a result of zero counts as failure, or the loop might never end.
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed_ = true;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void TraceWriter::sceneStarted(eng::Scene* scene) {
    emit("\"ev\":\"scene\",\"name\":" + jsonQuote(screenName(scene)));
}

void TraceWriter::engineState(const char* state) {
    emit("\"ev\":\"engine\",\"state\":" + jsonQuote(state ? state : ""));
}

// Pauses, resumes and the stops without an id carry the event name alone.
void TraceWriter::audio(const eng::AudioEvent& e) {
    std::string body = "\"ev\":" + jsonQuote(audioName(e.kind));
    switch (e.kind) {
    case Kind::EffectPlay:
        body += ",\"file\":" + jsonQuote(e.file) + ",\"loop\":" + (e.loop ? "true" : "false") +
                ",\"id\":" + std::to_string(e.id);
        break;
    case Kind::MusicPlay:
        body += ",\"file\":" + jsonQuote(e.file) + ",\"loop\":" + (e.loop ? "true" : "false");
        break;
    case Kind::EffectStop:
        body += ",\"id\":" + std::to_string(e.id);
        break;
    case Kind::MusicVolume:
    case Kind::EffectsVolume:
        body += ",\"value\":" + jsonNumber(e.value);
        break;
    default:
        break;
    }
    emit(body);
}

void TraceWriter::host(const char* method) {
    emit("\"ev\":\"host\",\"method\":" + jsonQuote(method ? method : ""));
}

void TraceWriter::log(std::string_view text) {
    // A line the game ends with a newline is still one line of text.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    emit("\"ev\":\"log\",\"text\":" + jsonQuote(text));
}

void TraceWriter::settings(const std::string& key, bool value) {
    emit("\"ev\":\"settings\",\"key\":" + jsonQuote(key) + ",\"value\":" + (value ? "true" : "false"));
}

void TraceWriter::notify(const std::string& name) {
    emit("\"ev\":\"notify\",\"name\":" + jsonQuote(name));
}

// 64 bits hold both sources' draws unchanged: the engine's unsigned 4294967295 and the platform's
// -1 stay distinct.
void TraceWriter::random(const char* source, std::int64_t value) {
    emit("\"ev\":\"random\",\"source\":" + jsonQuote(source) + ",\"value\":" + std::to_string(value));
}

// Called before detach(), while the ending engine can still give its frame count.
void TraceWriter::relaunch() {
    emit("\"ev\":\"relaunch\"");
}

void TraceWriter::expectFailed(int line, const std::string& message) {
    emit("\"ev\":\"expect_failed\",\"line\":" + std::to_string(line) + ",\"message\":" + jsonQuote(message));
}

} // namespace chores::sim
