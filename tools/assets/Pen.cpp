/*
 * Wraps a Cairo context so that painters can work in pixels, degrees and Rgb colours. Shape calls
 * add to the context's current path, and a fill, stroke or clip then uses that path up.
 * Transforms, clip and line settings live in the context too, so changes last until the matching
 * restore(). The pen keeps plain pointers to context and font and releases neither, so both must
 * outlive it.
 */
#include "tools/assets/Pen.h"

#include <cairo.h>

#include <cmath>
#include <string>

namespace tools {

namespace {
constexpr double kPi = 3.14159265358979323846;
double rad(double deg) {
    return deg * kPi / 180.0;
}
} // namespace

// Round joins and caps are set once here and hold for every later stroke.
Pen::Pen(cairo_t* cr, cairo_font_face_t* font, int width, int height)
    : cr_(cr), font_(font), w_(width), h_(height) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// Covers transform, clip, colour and line settings, but not the current path, which Cairo keeps
// outside the saved state.
void Pen::save() {
    cairo_save(cr_);
}
void Pen::restore() {
    cairo_restore(cr_);
}
void Pen::translate(double x, double y) {
    cairo_translate(cr_, x, y);
}
// Turns around the current origin, so translate to the pivot first. Positive angles look clockwise
// because y points down.
void Pen::rotate(double degrees) {
    cairo_rotate(cr_, rad(degrees));
}
void Pen::scale(double sx, double sy) {
    cairo_scale(cr_, sx, sy);
}

void Pen::circle(double x, double y, double r) {
    // Without a new sub-path, Cairo would draw a line from the current point to the start of the
    // arc.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x, y, r, 0, 2 * kPi);
    cairo_close_path(cr_);
}

// Draws a unit circle under a scaled transform. A radius of zero would make that transform
// impossible to invert and put the context in an error state, hence the early return. The
// transform is restored before any painting, so a later stroke keeps an even width.
void Pen::ellipse(double x, double y, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr_);
    cairo_restore(cr_);
}

void Pen::rect(double x, double y, double w, double h) {
    cairo_rectangle(cr_, x, y, w, h);
}

void Pen::roundRect(double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: a 100 x 20 box asked for radius 30 gets 10, which
    // makes its ends half circles. Cairo joins the four arcs with the straight sides.
    r = std::fmin(r, std::fmin(w, h) / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, rad(-90), 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, rad(90));
    cairo_arc(cr_, x + r, y + h - r, r, rad(90), rad(180));
    cairo_arc(cr_, x + r, y + r, r, rad(180), rad(270));
    cairo_close_path(cr_);
}

void Pen::star(double cx, double cy, double outer, double inner, int points, double turnDegrees) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2 == 0) ? outer : inner;
        // Tips and notches alternate at half a tip's spacing. With 5 points the step is 36
        // degrees: the first tip is at -90, straight up, and the first notch at -54.
        const double a = rad(turnDegrees - 90 + 180.0 * i / points);
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
}

void Pen::polygon(std::initializer_list<std::pair<double, double>> pts) {
    bool first = true;
    for (const auto& [x, y] : pts) {
        if (first)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
        first = false;
    }
    cairo_close_path(cr_);
}

void Pen::moveTo(double x, double y) {
    cairo_move_to(cr_, x, y);
}
void Pen::lineTo(double x, double y) {
    cairo_line_to(cr_, x, y);
}
void Pen::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3);
}
// Sweeps backwards when toDeg is smaller, so 90 to 0 is a quarter turn and not 270 degrees
// forward. It starts no new sub-path, so a line joins the current point to the arc, as a wedge
// needs.
void Pen::arc(double x, double y, double r, double fromDeg, double toDeg) {
    if (toDeg >= fromDeg)
        cairo_arc(cr_, x, y, r, rad(fromDeg), rad(toDeg));
    else
        cairo_arc_negative(cr_, x, y, r, rad(fromDeg), rad(toDeg));
}
void Pen::close() {
    cairo_close_path(cr_);
}
// Each clip narrows the one before it, so call save() first to be able to widen it again.
void Pen::clip() {
    cairo_clip(cr_);
}

void Pen::fill(Rgb c, double alpha) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_fill(cr_);
}

void Pen::stroke(Rgb c, double width, double alpha) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Pen::fillStroke(Rgb fillColour, Rgb lineColour, double width, double alpha) {
    cairo_set_source_rgba(cr_, fillColour.r, fillColour.g, fillColour.b, alpha);
    // Keeps the path for the outline, which is centred on the edge and covers half its width of
    // the fill.
    cairo_fill_preserve(cr_);
    stroke(lineColour, width, alpha);
}

void Pen::fillLinear(double x0, double y0, Rgb a, double x1, double y1, Rgb b, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, alpha);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    // The context holds its own reference to the pattern, so this drops only ours.
    cairo_pattern_destroy(p);
}

void Pen::fillRadial(double cx, double cy, double r, Rgb inner, double innerAlpha, Rgb outer,
                     double outerAlpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, innerAlpha);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outerAlpha);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

// Strokes the whole current path, so paint any pending shape first.
void Pen::line(double x0, double y0, double x1, double y1, Rgb c, double width, double alpha) {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    stroke(c, width, alpha);
}

void Pen::text(std::string_view s, double cx, double cy, double maxW, double maxH, Rgb fillColour,
               std::optional<Rgb> outline) {
    if (!font_ || s.empty() || maxW <= 1 || maxH <= 1) return;
    const std::string str(s);
    cairo_save(cr_);
    cairo_set_font_face(cr_, font_);
    double size = maxH;
    cairo_text_extents_t ext;
    // Shrink until the ink fits: two passes settle it, glyph widths scale
    // linearly with the size.
    for (int pass = 0; pass < 3; ++pass) {
        cairo_set_font_size(cr_, size);
        cairo_text_extents(cr_, str.c_str(), &ext);
        const double fx = ext.width > maxW ? maxW / ext.width : 1.0;
        const double fy = ext.height > maxH ? maxH / ext.height : 1.0;
        const double f = std::fmin(fx, fy);
        if (f >= 0.999) break;
        // The extra 2 percent lets the next pass succeed: ink 150 wide in a box of 100 shrinks to
        // about 98.
        size *= f * 0.98;
    }
    // Centres the ink, not the advance box. With width 40, bearing 3 and cx 100, x is 77 and the
    // ink runs from 80 to 120.
    const double x = cx - ext.width / 2 - ext.x_bearing;
    const double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, str.c_str());
    // The outline goes first so the fill hides its inner half and the letters keep their weight.
    if (outline) {
        cairo_set_source_rgb(cr_, outline->r, outline->g, outline->b);
        cairo_set_line_width(cr_, std::fmax(1.0, size * 0.16));
        cairo_stroke_preserve(cr_);
    }
    cairo_set_source_rgb(cr_, fillColour.r, fillColour.g, fillColour.b);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Pen::caption(std::string_view s, Rgb behind) {
    if (side() < 40) return; // too small to read; the shape must speak for itself
    const bool darkText = behind.luma() > 0.6;
    // On a 200 x 100 image the band is 20 high and centred at 88, leaving 2 pixels below it.
    const double bandH = std::fmax(12.0, h_ * 0.2);
    text(s, cx(), h_ - bandH * 0.6, w_ * 0.92, bandH, darkText ? colours::ink : colours::white,
         darkText ? colours::white : colours::ink);
}

} // namespace tools
