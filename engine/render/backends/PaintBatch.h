#pragma once
// A frame's shapes as the scene walk hands them to a painter: indexed
// triangles in runs that share an image and a blend mode, so a GPU painter
// sends a run in one call (one SDL_RenderGeometry) and not one per change of
// image.
//
// The picture is the one drawing every shape in arrival order would give,
// bit for bit. A shape joins the latest run of its image and blend when
// nothing that arrived after that run comes near it: each run keeps the box
// its shapes cover (output pixels, widened by a pixel all round, more than
// any rasteriser snaps a corner by), and two shapes whose boxes do not meet
// share no pixel, so they may be drawn in either order. Shapes whose boxes
// meet keep their order. At most kLookBack runs are searched, so a frame of
// n shapes costs O(n).
//
// A quad is two triangles on one diagonal (corners 0 1 2 and 0 2 3): every
// quad the engine draws is a parallelogram, which two triangles map exactly
// on any backend that interpolates linearly. A shape with a corner that is
// not finite draws nothing and is left out (GPU drivers are not all kind to
// NaN; the rasteriser would draw whichever of its triangles is finite).
#include "engine/render/backends/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace eng {

class PaintImage;

class PaintBatch {
  public:
    static constexpr std::size_t kLookBack = 16;

    // Output pixels; min <= max on both axes.
    struct Box {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool meets(const Box& o) const {
            return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
        }
    };

    struct Run {
        PaintImage* image = nullptr; // null: a flat colour
        PaintBlend blend = PaintBlend::Normal;
        std::vector<PaintVertex> vertices;
        std::vector<int> indices; // three a triangle, into vertices
        Box covers;
    };

    // Forgets every shape (the memory stays for the next frame).
    void clear();
    // The box of `shape`'s corners as they are (not widened); false when a
    // corner is not finite, and then the shape would be left out.
    // Inline, so the four corners of a quad are taken in one go.
    static bool bounds(std::span<const PaintVertex> shape, Box& box) {
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (const PaintVertex& p : shape) {
            if (!std::isfinite(p.at.x) || !std::isfinite(p.at.y)) return false;
            minX = std::min(minX, p.at.x);
            maxX = std::max(maxX, p.at.x);
            minY = std::min(minY, p.at.y);
            maxY = std::max(maxY, p.at.y);
        }
        box = {minX, minY, maxX, maxY};
        return true;
    }
    // A quad of corners in order around its edge (either winding).
    void quad(PaintImage* image, PaintBlend blend, const PaintVertex (&corners)[4]);
    // The same, for a caller that has found the corners' bounds() already
    // (to cull with them): they are not found again.
    void quad(PaintImage* image, PaintBlend blend, const PaintVertex (&corners)[4], const Box& bounds);
    // A triangle strip (a ribbon): vertices pair up along its length.
    void strip(PaintImage* image, PaintBlend blend, std::span<const PaintVertex> strip);

    // In drawing order; each run's triangles in drawing order too.
    std::span<const Run> runs() const { return {runs_.data(), used_}; }
    bool empty() const { return used_ == 0; }

  private:
    // The run a shape covering `box` joins, its box widened to take it in.
    Run& runFor(PaintImage* image, PaintBlend blend, const Box& box);
    // Adds a quad whose corners lie within `bounds`.
    void addQuad(PaintImage* image, PaintBlend blend, const PaintVertex (&corners)[4], const Box& bounds);

    std::vector<Run> runs_; // runs_[0, used_) are this frame's
    std::size_t used_ = 0;
};

} // namespace eng
