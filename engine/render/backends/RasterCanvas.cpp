#include "engine/render/backends/RasterCanvas.h"

#include "engine/render/backends/RasterImage.h"
#include "engine/render/backends/RasterShade.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace eng {

namespace {

// A whole number (already floored or ceiled) as an index in lo..hi; NaN and
// anything beyond either end land on that end, so no huge or non-finite
// coordinate ever reaches an integer conversion.
int clampIndex(double v, int lo, int hi) {
    if (!(v > lo)) return lo;
    if (!(v < hi)) return hi;
    return static_cast<int>(v);
}

// One edge as the inside test sees it. It is always evaluated from the end
// that sorts first, so the triangle on the other side of a shared edge
// computes bit for bit the same value with the opposite sign: a centre on a
// shared edge is never in both triangles, nor in neither.
struct Edge {
    double px = 0, py = 0; // the end that sorts first
    double dx = 0, dy = 0; // to the other end
    double sign = 1;       // +1 when the winding runs from (px, py), else -1
    bool owns = false;     // a centre exactly on the edge is inside

    Edge(const PaintVertex& from, const PaintVertex& to) {
        const bool forward = from.at.x < to.at.x || (from.at.x == to.at.x && from.at.y < to.at.y);
        const PaintVertex& p = forward ? from : to;
        const PaintVertex& q = forward ? to : from;
        px = p.at.x;
        py = p.at.y;
        dx = static_cast<double>(q.at.x) - px;
        dy = static_cast<double>(q.at.y) - py;
        sign = forward ? 1.0 : -1.0;
        // The winding is clockwise on screen (y down): a top edge runs
        // right, a left edge runs up.
        const double wx = sign * dx, wy = sign * dy;
        owns = wy < 0 || (wy == 0 && wx > 0);
    }

    bool inside(int column, double y) const {
        const double e = sign * (dx * (y - py) - dy * ((column + 0.5) - px));
        return e > 0 || (e == 0 && owns);
    }
    // How the edge value changes along a row: > 0 when the inside is to the right.
    double slope() const { return -sign * dy; }
    // The column whose centre lies on the edge in the row at y (an estimate:
    // inside() has the last word). Only for a slope other than 0.
    double crossing(double y) const { return px + dx * (y - py) / dy - 0.5; }

    // The first column in lo..hi+1 from which on the row is inside (the
    // inside of an edge with slope > 0 is everything right of a point).
    int firstInside(double y, int lo, int hi) const {
        int i = clampIndex(std::ceil(crossing(y)), lo, hi + 1);
        while (i > lo && inside(i - 1, y)) --i;
        while (i <= hi && !inside(i, y)) ++i;
        return i;
    }
    // The last column in lo-1..hi up to which the row is inside (slope < 0).
    int lastInside(double y, int lo, int hi) const {
        int i = clampIndex(std::floor(crossing(y)), lo - 1, hi);
        while (i < hi && inside(i + 1, y)) ++i;
        while (i >= lo && !inside(i, y)) --i;
        return i;
    }
};

// A value interpolated linearly over the triangle, as a plane through its
// three vertices: value at (x0, y0) plus change per pixel along x and y.
struct Plane {
    double x0 = 0, y0 = 0, at0 = 0, dx = 0, dy = 0;

    Plane(const PaintVertex* const (&v)[3], double area, double f0, double f1, double f2)
        : x0(v[0]->at.x), y0(v[0]->at.y), at0(f0) {
        const double ax = static_cast<double>(v[1]->at.x) - x0, ay = static_cast<double>(v[1]->at.y) - y0;
        const double bx = static_cast<double>(v[2]->at.x) - x0, by = static_cast<double>(v[2]->at.y) - y0;
        dx = ((f1 - f0) * by - (f2 - f0) * ay) / area;
        dy = ((f2 - f0) * ax - (f1 - f0) * bx) / area;
    }
    double at(double x, double y) const { return at0 + dx * (x - x0) + dy * (y - y0); }
    bool finite() const { return std::isfinite(dx) && std::isfinite(dy); }
};

std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(v > 0 ? std::min(v, 255.0) + 0.5 : 0.0);
}

} // namespace

void RasterCanvas::resize(int width, int height) {
    if (width <= 0 || height <= 0) width = height = 0;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

void RasterCanvas::clear(PaintColor color, int firstRow, int endRow) {
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, height_);
    if (pixels_.empty() || firstRow >= endRow) return;
    // One row by hand, the others copied from it.
    const std::size_t row = pitch();
    std::uint8_t* band = &pixels_[static_cast<std::size_t>(firstRow) * row];
    for (std::size_t i = 0; i < row; i += 4) {
        band[i] = color.r;
        band[i + 1] = color.g;
        band[i + 2] = color.b;
        band[i + 3] = color.a;
    }
    const std::size_t end = static_cast<std::size_t>(endRow - firstRow) * row;
    for (std::size_t at = row; at < end; at += row) std::memcpy(band + at, band, row);
}

PaintColor RasterCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[static_cast<std::size_t>(y) * pitch() + static_cast<std::size_t>(x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void RasterCanvas::triangle(const RasterImage* image, PaintBlend blend, const PaintVertex& a,
                            const PaintVertex& b, const PaintVertex& c, int firstRow, int endRow) {
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, height_);
    if (width_ <= 0 || firstRow >= endRow || (image && image->empty())) return;
    const PaintVertex* v[3] = {&a, &b, &c};
    for (const PaintVertex* p : v)
        if (!std::isfinite(p->at.x) || !std::isfinite(p->at.y)) return;
    const double x0 = v[0]->at.x, y0 = v[0]->at.y;
    // Twice the signed area; made positive by swapping two corners (the
    // same two products, so the sign flips exactly).
    double area = (static_cast<double>(v[1]->at.x) - x0) * (static_cast<double>(v[2]->at.y) - y0) -
                  (static_cast<double>(v[1]->at.y) - y0) * (static_cast<double>(v[2]->at.x) - x0);
    if (!(area != 0) || !std::isfinite(area)) return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        area = -area;
    }

    double minX = x0, maxX = x0, minY = y0, maxY = y0;
    for (const PaintVertex* p : v) {
        minX = std::min(minX, static_cast<double>(p->at.x));
        maxX = std::max(maxX, static_cast<double>(p->at.x));
        minY = std::min(minY, static_cast<double>(p->at.y));
        maxY = std::max(maxY, static_cast<double>(p->at.y));
    }
    if (maxX < 0 || maxY < 0 || minX > width_ || minY > height_) return;
    // One pixel to spare on each side: the inside test decides. Rows
    // outside the band are cut off here, before anything else is worked
    // out: every row is drawn from the triangle alone, whichever rows come
    // before it.
    const int top = std::max(clampIndex(std::floor(minY - 0.5), 0, height_ - 1), firstRow);
    const int bottom = std::min(clampIndex(std::ceil(maxY - 0.5), 0, height_ - 1), endRow - 1);
    if (top > bottom) return;
    const int left = clampIndex(std::floor(minX - 0.5), 0, width_ - 1);
    const int right = clampIndex(std::ceil(maxX - 0.5), 0, width_ - 1);

    const Edge edges[3] = {{*v[0], *v[1]}, {*v[1], *v[2]}, {*v[2], *v[0]}};

    // Texture coordinates in texels, texel centres at whole numbers.
    const double tw = image ? image->width() : 1, th = image ? image->height() : 1;
    const Plane pu(v, area, v[0]->u * tw - 0.5, v[1]->u * tw - 0.5, v[2]->u * tw - 0.5);
    const Plane pv(v, area, v[0]->v * th - 0.5, v[1]->v * th - 0.5, v[2]->v * th - 0.5);
    const bool oneColour = v[0]->color == v[1]->color && v[1]->color == v[2]->color;
    auto colourPlane = [&](std::uint8_t PaintColor::*ch) {
        return Plane(v, area, v[0]->color.*ch, v[1]->color.*ch, v[2]->color.*ch);
    };
    const Plane pc[4] = {colourPlane(&PaintColor::r), colourPlane(&PaintColor::g),
                         colourPlane(&PaintColor::b), colourPlane(&PaintColor::a)};
    if (!pu.finite() || !pv.finite()) return;
    for (const Plane& p : pc)
        if (!p.finite()) return;

    const bool runs = image && oneColour && pu.dx == 1.0 && pv.dx == 0.0;
    for (int row = top; row <= bottom; ++row) {
        const double y = row + 0.5;
        int first = left, last = right;
        for (const Edge& e : edges) {
            const double s = e.slope();
            if (s > 0) {
                first = std::max(first, e.firstInside(y, left, right));
            } else if (s < 0) {
                last = std::min(last, e.lastInside(y, left, right));
            } else if (!e.inside(left, y)) {
                first = right + 1; // a level edge with the row on its outside
            }
        }
        if (first > last) continue;

        const double x = first + 0.5;
        double fu = pu.at(x, y), fv = pv.at(x, y);
        double col[4] = {pc[0].at(x, y), pc[1].at(x, y), pc[2].at(x, y), pc[3].at(x, y)};
        raster::Tint tint(v[0]->color);
        std::uint8_t* d =
            &pixels_[static_cast<std::size_t>(row) * pitch() + static_cast<std::size_t>(first) * 4];
        // Art drawn 1:1 across (an upright sprite at its own size) steps one
        // texel a pixel along the row: worked out once for the row.
        if (runs && raster::shadeRun(d, last - first + 1, *image, fu, fv, tint, blend)) continue;
        for (int i = first; i <= last; ++i, d += 4) {
            if (!oneColour)
                tint = raster::Tint({channel(col[0]), channel(col[1]), channel(col[2]), channel(col[3])});
            raster::shade(d, image, fu, fv, tint, blend);
            fu += pu.dx;
            fv += pv.dx;
            if (!oneColour)
                for (int c = 0; c < 4; ++c) col[c] += pc[c].dx;
        }
    }
}

} // namespace eng
