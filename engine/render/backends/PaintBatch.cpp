/*
 * Groups quads and strips into runs sharing an image and blend, so a painter needs fewer draw
 * calls. Each accepted shape gets a run from runFor, then appends its vertices there with indices
 * counted from that run's start. Shapes may join an earlier run only where this cannot change what
 * overlaps what.
 */
#include "engine/render/backends/PaintBatch.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// A shape's bounds a pixel wider all round: what a run covers.
PaintBatch::Box widened(const PaintBatch::Box& b) {
    return {b.minX - 1.f, b.minY - 1.f, b.maxX + 1.f, b.maxY + 1.f};
}

} // namespace

// Empties only the runs in use and keeps the run objects, which runFor hands out again.
void PaintBatch::clear() {
    for (std::size_t i = 0; i < used_; ++i) {
        runs_[i].vertices.clear();
        runs_[i].indices.clear();
    }
    used_ = 0;
}

PaintBatch::Run& PaintBatch::runFor(PaintImage* image, PaintBlend blend, const Box& box) {
    // From the latest run back: the first of the same image and blend is
    // ours, unless a run drawn after it covers part of the box first.
    const std::size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
    // Visits used_ - 1 down to stop, so at most kLookBack runs are checked.
    for (std::size_t i = used_; i-- > stop;) {
        Run& r = runs_[i];
        if (r.image == image && r.blend == blend) {
            // The covered box must grow with the run, or later overlap tests would miss this
            // shape.
            r.covers.minX = std::min(r.covers.minX, box.minX);
            r.covers.minY = std::min(r.covers.minY, box.minY);
            r.covers.maxX = std::max(r.covers.maxX, box.maxX);
            r.covers.maxY = std::max(r.covers.maxY, box.maxY);
            return r;
        }
        // Joining a run older than this one would draw the new shape underneath it.
        if (r.covers.meets(box)) break;
    }
    if (used_ == runs_.size()) runs_.emplace_back();
    Run& r = runs_[used_++];
    r.image = image;
    r.blend = blend;
    r.covers = box;
    return r;
}

void PaintBatch::quad(PaintImage* image, PaintBlend blend, const PaintVertex (&c)[4]) {
    Box box;
    if (bounds(c, box)) addQuad(image, blend, c, box);
}

// The caller's box is used unchecked, so it must enclose all four corners for the overlap test to
// hold.
void PaintBatch::quad(PaintImage* image, PaintBlend blend, const PaintVertex (&c)[4], const Box& box) {
    addQuad(image, blend, c, box);
}

void PaintBatch::addQuad(PaintImage* image, PaintBlend blend, const PaintVertex (&c)[4], const Box& box) {
    Run& r = runFor(image, blend, widened(box));
    const int base = static_cast<int>(r.vertices.size());
    r.vertices.insert(r.vertices.end(), std::begin(c), std::end(c));
    const std::size_t at = r.indices.size();
    r.indices.resize(at + 6);
    int* k = &r.indices[at];
    // Two triangles share the diagonal from corner 0 to corner 2: base 8 gives 8, 9, 10 and 8, 10,
    // 11.
    k[0] = k[3] = base;
    k[1] = base + 1;
    k[2] = k[4] = base + 2;
    k[5] = base + 3;
}

void PaintBatch::strip(PaintImage* image, PaintBlend blend, std::span<const PaintVertex> strip) {
    Box box;
    if (strip.size() < 3 || !bounds(strip, box)) return;
    Run& r = runFor(image, blend, widened(box));
    const int base = static_cast<int>(r.vertices.size());
    r.vertices.insert(r.vertices.end(), strip.begin(), strip.end());
    // Each vertex after the second adds a triangle: four vertices at base 0 give 0, 1, 2 and 1, 2,
    // 3.
    for (int i = 0; i + 2 < static_cast<int>(strip.size()); ++i)
        for (int k : {0, 1, 2}) r.indices.push_back(base + i + k);
}

} // namespace eng
