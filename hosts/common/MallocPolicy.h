#pragma once
// How the desktop hosts ask glibc's malloc to treat large blocks.
//
// Images are the large blocks of this game: a screen's pixels are made when
// it is first drawn and freed when it goes (decoded files, the renderer's
// uploads, which a software GPU keeps in our memory too). glibc maps a block
// of its own for a large request only until the first such block is freed;
// from then on it raises that threshold to the size of the largest block
// freed so far (up to 32 MiB), so the next screen's images come from the heap
// and, freed again, stay there between smaller blocks: the process keeps the
// largest screen it ever showed and more. A fixed threshold keeps every image
// in a mapping of its own, given back to the system the moment it is freed.
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace chores::host {

// Blocks of this many bytes or more get a mapping of their own: 256 KiB, a
// 256 x 256 image; smaller ones stay in the heap, where they are cheap.
inline constexpr int kOwnMappingBytes = 256 * 1024;

// Call once, first thing in main; a no-op where malloc is not glibc's.
inline void mapLargeBlocksApart() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

} // namespace chores::host
