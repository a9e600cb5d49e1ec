/*
 * Opens a font file with FreeType and wraps it as a Cairo font face, tying the FreeType handles to
 * the face so that they live exactly as long as Cairo needs them.
 */
#include "tools/assets/CairoFont.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace tools {

namespace {

struct FaceOwner {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

void releaseFace(void* data) {
    auto* owner = static_cast<FaceOwner*>(data);
    if (owner->face) FT_Done_Face(owner->face);
    if (owner->library) FT_Done_FreeType(owner->library);
    delete owner;
}

const cairo_user_data_key_t kOwnerKey{};

} // namespace

CairoFont::CairoFont(const std::string& path) {
    if (path.empty()) return;
    auto* owner = new FaceOwner;
    if (FT_Init_FreeType(&owner->library) != 0 ||
        FT_New_Face(owner->library, path.c_str(), 0, &owner->face) != 0) {
        releaseFace(owner);
        return;
    }
    face_ = cairo_ft_font_face_create_for_ft_face(owner->face, 0);
    // Ownership passes to Cairo only when the user data is attached. Until then a failure has to
    // free both by hand, the Cairo face first because it uses the FreeType one.
    if (cairo_font_face_status(face_) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face_, &kOwnerKey, owner, releaseFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face_);
        face_ = nullptr;
        releaseFace(owner);
    }
}

CairoFont::~CairoFont() {
    if (face_) cairo_font_face_destroy(face_);
}

} // namespace tools
