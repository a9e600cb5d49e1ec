#pragma once
// One font file opened through FreeType for Cairo. Each painter thread
// opens its own: FreeType handles are not shared between threads, and the
// face (with its FreeType library) is freed by Cairo when the last scaled
// font using it goes, which may be after this object is gone.
#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace tools {

class CairoFont {
  public:
    explicit CairoFont(const std::string& path);
    ~CairoFont();
    CairoFont(const CairoFont&) = delete;
    CairoFont& operator=(const CairoFont&) = delete;

    // Null when the file could not be opened; painters then draw no text.
    cairo_font_face_t* face() const { return face_; }

  private:
    cairo_font_face_t* face_ = nullptr;
};

} // namespace tools
