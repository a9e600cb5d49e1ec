#pragma once
// Spoken prompts and short jingles. Each prompt plays one file as a sound
// effect (not looping, id ignored, so nothing stops it alone) and touches no
// state, so a level schedules it on its own layer:
//     scheduleOnce(&SoundFile::Correct, 0.1f);
// and a prompt still pending when the level's scene is replaced never plays.
// Never instantiated.
#include "engine/nodes/Layer.h"

namespace chores {

class SoundFile : public eng::Layer {
  public:
    SoundFile() = delete;

    static void star();               // "Star.m4a": each star of a level's rating
    static void followTheList();      // "follow the list please.m4a"
    static void itsTimeToDoShoping(); // "its time to do shopping.m4a"
    static void ohhsToy();            // "wow toys.m4a"
    static void payBill();            // "its time to pay the bill.m4a"
    static void Correct();            // "Items in Bucket.m4a": an article accepted
    static void thanku();             // "thank you.m4a": with Correct
    static void inCorrect();          // "incorrect 2.m4a": an article refused
    static void stamp();              // "stamp.m4a"
    static void coin();               // "cashregister.m4a": each checkout coin
};

} // namespace chores
