#pragma once
// What the mixer does with the sound switch (the global `music`). The home
// screen's radio and every level's settings panel flip it; the screens and
// the return to the foreground apply it as it stands.
namespace chores {

// Sound on (music 1): the music resumes and effects play at full volume;
// off: the music pauses and effects are silent.
void applySound();

// Flips `music` and the mixer with it: on, the music resumes and effects
// play at volume 1; off, as applySound. True when the sound is now on. The
// music's own volume is the caller's (the home screen and the panel set
// different ones).
bool switchSound();

} // namespace chores
