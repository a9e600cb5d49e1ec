/*
 * Gives each prompt a method of its own that names one sound file and hands it to a shared helper.
 */
#include "game/screens/SoundFile.h"

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Engine.h"

namespace chores {

namespace {
// Without an engine the prompt is silently dropped: get() is reached only after exists() has
// returned true. The false means no looping.
void play(const char* file) {
    if (eng::Engine::exists()) eng::Engine::get().audio().playEffect(file, false);
}
} // namespace

void SoundFile::star() {
    play("Star.m4a");
}
void SoundFile::followTheList() {
    play("follow the list please.m4a");
}
void SoundFile::itsTimeToDoShoping() {
    play("its time to do shopping.m4a");
}
void SoundFile::ohhsToy() {
    play("wow toys.m4a");
}
void SoundFile::payBill() {
    play("its time to pay the bill.m4a");
}
void SoundFile::Correct() {
    play("Items in Bucket.m4a");
}
void SoundFile::thanku() {
    play("thank you.m4a");
}
void SoundFile::inCorrect() {
    play("incorrect 2.m4a");
}
void SoundFile::stamp() {
    play("stamp.m4a");
}
void SoundFile::coin() {
    play("cashregister.m4a");
}

} // namespace chores
