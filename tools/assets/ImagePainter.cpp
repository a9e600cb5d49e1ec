/*
 * Looks up a drawing function by the painter name of a manifest entry, runs it on a fresh Cairo
 * surface of the entry's size and saves the result as a PNG. The lookup comes first, so an unknown
 * name costs no surface. Failures come back as text, and both Cairo objects are released on every
 * return after they are made.
 */
#include "tools/assets/ImagePainter.h"

#include "tools/assets/Painters.h"

#include <cairo.h>

#include <charconv>
#include <initializer_list>

namespace tools {

namespace {

// The tables are searched in the order listed, so a name present in two of them gets the earlier
// painter.
PaintFn findPainter(const std::string& name) {
    for (const auto table : {sceneryPainters(), widgetPainters(), goodsPainters(), levelPainters(),
                             shopperPainters(), cleaningPainters(), fruitPainters()})
        for (const PainterRow& row : table)
            if (name == row.name) return row.paint;
    return nullptr;
}

// A painter that forgot a colour still draws something visible.
constexpr Rgb kDefaultColour{0.95, 0.6, 0.2};

} // namespace

// The whole argument must be a number: "1.5" gives 1.5, while "1.5x" or a missing argument gives
// the fallback.
double Art::number(std::size_t i, double fallback) const {
    const std::string s = arg(i);
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return (ec == std::errc() && p == s.data() + s.size() && !s.empty()) ? v : fallback;
}

ImagePainter::ImagePainter(const std::string& fontPath) : font_(fontPath) {}

bool ImagePainter::knows(const std::string& painter) {
    return findPainter(painter) != nullptr;
}

std::string ImagePainter::paint(const AssetEntry& entry, const std::string& path) const {
    const PaintFn fn = findPainter(entry.painter());
    if (!fn) return "no painter \"" + entry.painter() + "\"";
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, entry.width, entry.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return "cannot make a " + std::to_string(entry.width) + "x" + std::to_string(entry.height) +
               " surface";
    }
    cairo_t* cr = cairo_create(surface);
    {
        // The block ends the pen and art before the context they draw on is destroyed.
        Pen pen(cr, font_.face(), entry.width, entry.height);
        Art art{pen, entry, Rgb::parseOr(entry.colour, kDefaultColour)};
        fn(art);
    }
    std::string error;
    // A Cairo context keeps its first error and ignores later drawing, so one check here covers
    // the painter's calls.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        error = std::string("drawing failed: ") + cairo_status_to_string(cairo_status(cr));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (error.empty()) {
        const cairo_status_t st = cairo_surface_write_to_png(surface, path.c_str());
        if (st != CAIRO_STATUS_SUCCESS)
            error = std::string("cannot write PNG: ") + cairo_status_to_string(st);
    }
    cairo_surface_destroy(surface);
    return error;
}

} // namespace tools
