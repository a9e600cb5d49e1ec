#pragma once
// What the home screen's back key asks of the host.

namespace chores {

// Calls the host class's "getInstance" and ignores what it returns; skipped
// silently when the host lacks the class or the method.
void callHostGetInstance();

} // namespace chores
