#pragma once
// Drawing helpers over one Cairo context, in pixels with y pointing down
// (row 0 is the top of the image). Shapes build the current path; fill and
// stroke paint it and clear it.
#include "tools/assets/Rgb.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace tools {

class Pen {
  public:
    Pen(cairo_t* cr, cairo_font_face_t* font, int width, int height);

    cairo_t* cr() const { return cr_; }
    double w() const { return w_; }
    double h() const { return h_; }
    double cx() const { return w_ / 2; }
    double cy() const { return h_ / 2; }
    // The shorter side: painters size details by it so art keeps its shape
    // whatever the aspect of the image.
    double side() const { return w_ < h_ ? w_ : h_; }

    void save();
    void restore();
    void translate(double x, double y);
    void rotate(double degrees);
    void scale(double sx, double sy);

    // Paths.
    void circle(double x, double y, double r);
    void ellipse(double x, double y, double rx, double ry);
    void rect(double x, double y, double w, double h);
    void roundRect(double x, double y, double w, double h, double r);
    // A star of `points` tips around (cx, cy); the first tip points up,
    // turned by `turnDegrees` clockwise.
    void star(double cx, double cy, double outer, double inner, int points = 5, double turnDegrees = 0);
    void polygon(std::initializer_list<std::pair<double, double>> pts);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    // An arc of the circle around (x, y), angles in degrees clockwise from 3 o'clock.
    void arc(double x, double y, double r, double fromDeg, double toDeg);
    void close();
    // Limits painting to the current path until the matching restore().
    void clip();

    // Painting the current path.
    void fill(Rgb c, double alpha = 1);
    void stroke(Rgb c, double width, double alpha = 1);
    // Fills, then outlines the same path.
    void fillStroke(Rgb fill, Rgb line, double width, double alpha = 1);
    // Fills with a linear gradient from (x0, y0) in `a` to (x1, y1) in `b`.
    void fillLinear(double x0, double y0, Rgb a, double x1, double y1, Rgb b, double alpha = 1);
    // Fills with a radial gradient from the centre in `inner` to radius r in `outer`.
    void fillRadial(double cx, double cy, double r, Rgb inner, double innerAlpha, Rgb outer,
                    double outerAlpha);
    // Lines (a stroke of a two-point path).
    void line(double x0, double y0, double x1, double y1, Rgb c, double width, double alpha = 1);

    // Text centred on (cx, cy), as large as fits in maxW x maxH, with an
    // outline of `outline` (none when unset). Does nothing without a font.
    void text(std::string_view s, double cx, double cy, double maxW, double maxH, Rgb fill,
              std::optional<Rgb> outline = std::nullopt);
    // The usual short label at the bottom of a picture: dark or light
    // letters against `behind`, outlined for contrast.
    void caption(std::string_view s, Rgb behind);

  private:
    cairo_t* cr_;
    cairo_font_face_t* font_;
    double w_, h_;
};

} // namespace tools
