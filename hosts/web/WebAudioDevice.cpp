#include "hosts/web/WebAudioDevice.h"

#include "engine/core/Log.h"

extern "C" {
// web_library.js
void chores_web_audio_init();
void chores_web_audio_preload(const char* path);
void chores_web_audio_play_effect(int id, const char* path, int loop);
void chores_web_audio_stop_effect(int id);
void chores_web_audio_stop_all();
void chores_web_audio_pause_all();
void chores_web_audio_resume_all();
void chores_web_audio_effects_volume(float v);
void chores_web_audio_play_music(const char* path, int loop);
void chores_web_audio_pause_music();
void chores_web_audio_resume_music();
void chores_web_audio_stop_music();
void chores_web_audio_music_volume(float v);

// Called by the page with a line for the game's log (a sound that does not
// decode): said once, when verbose, as the desktop device says it.
__attribute__((used)) void chores_web_log(const char* line) {
    if (line) eng::verboseOnce(line);
}
}

namespace chores::web {

WebAudioDevice::WebAudioDevice() {
    chores_web_audio_init();
}

// An empty path is a missing file: silence, the old track stopped, as on the
// desktop.
void WebAudioDevice::playMusic(const std::string& path, bool loop) {
    if (path.empty()) {
        chores_web_audio_stop_music();
        return;
    }
    chores_web_audio_play_music(path.c_str(), loop ? 1 : 0);
}

void WebAudioDevice::pauseMusic() {
    chores_web_audio_pause_music();
}

void WebAudioDevice::resumeMusic() {
    chores_web_audio_resume_music();
}

void WebAudioDevice::stopMusic() {
    chores_web_audio_stop_music();
}

void WebAudioDevice::setMusicVolume(float v) {
    chores_web_audio_music_volume(v);
}

void WebAudioDevice::preloadEffect(const std::string& path) {
    if (!path.empty()) chores_web_audio_preload(path.c_str());
}

void WebAudioDevice::playEffect(int id, const std::string& path, bool loop) {
    if (path.empty()) return;
    chores_web_audio_play_effect(id, path.c_str(), loop ? 1 : 0);
}

void WebAudioDevice::stopEffect(int id) {
    chores_web_audio_stop_effect(id);
}

void WebAudioDevice::stopAllEffects() {
    chores_web_audio_stop_all();
}

void WebAudioDevice::pauseAllEffects() {
    chores_web_audio_pause_all();
}

void WebAudioDevice::resumeAllEffects() {
    chores_web_audio_resume_all();
}

void WebAudioDevice::setEffectsVolume(float v) {
    chores_web_audio_effects_volume(v);
}

} // namespace chores::web
