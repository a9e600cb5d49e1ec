/*
 * Points descriptor 2 at a temporary file, then restores it and reads the file back. saved_ also
 * serves as the state: once it is -1, release() does nothing, so the destructor may follow an
 * explicit release.
 */
#include "hosts/desktop/StderrCatcher.h"

#include <iostream>

#include <unistd.h>

namespace chores::desktop {

StderrCatcher::StderrCatcher() {
    // What we wrote before belongs to the real standard error.
    std::cerr.flush();
    std::fflush(stderr);
    scratch_ = std::tmpfile();
    if (!scratch_) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ >= 0 && ::dup2(::fileno(scratch_), STDERR_FILENO) >= 0) return;
    if (saved_ >= 0) ::close(saved_);
    saved_ = -1;
    std::fclose(scratch_);
    scratch_ = nullptr;
}

StderrCatcher::~StderrCatcher() {
    release();
}

std::string StderrCatcher::release() {
    if (saved_ < 0) return {};
    // Flushed before the switch, so text still buffered lands in the scratch file.
    std::cerr.flush();
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    std::string text;
    std::rewind(scratch_);
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, scratch_)) > 0;) text.append(chunk, n);
    std::fclose(scratch_);
    scratch_ = nullptr;
    return text;
}

} // namespace chores::desktop
