#pragma once
// The painters behind ImagePainter: one function per kind of picture,
// chosen by the first word of a manifest row's look. Each file of painters
// (scenery, widgets, goods, levels, shopper, fruit) hands out its table.
#include "tools/assets/Manifest.h"
#include "tools/assets/Pen.h"
#include "tools/assets/Rgb.h"

#include <span>
#include <string>

namespace tools {

// What one painter call gets: the pen over a transparent canvas of the
// manifest size, the row, and its colour (a default when the row has none).
struct Art {
    Pen& pen;
    const AssetEntry& entry;
    Rgb colour;

    const std::string& label() const { return entry.label; }
    std::string arg(std::size_t i, const std::string& fallback = "") const { return entry.arg(i, fallback); }
    // Argument i as a number, or `fallback` when it is missing or not a number.
    double number(std::size_t i, double fallback) const;
    double w() const { return pen.w(); }
    double h() const { return pen.h(); }
};

using PaintFn = void (*)(Art&);

struct PainterRow {
    const char* name;
    PaintFn paint;
};

std::span<const PainterRow> sceneryPainters();
std::span<const PainterRow> widgetPainters();
std::span<const PainterRow> goodsPainters();
std::span<const PainterRow> levelPainters();
std::span<const PainterRow> shopperPainters();
std::span<const PainterRow> cleaningPainters(); // PaintCleaning.cpp: the cleaning level's dirt
std::span<const PainterRow> fruitPainters();    // PaintFruit.cpp

} // namespace tools
