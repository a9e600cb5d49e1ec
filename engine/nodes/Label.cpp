/*
 * Keeps a label's content size in step with its text. Creation and each real text change end in
 * remeasure(), which asks the one measurer shared by all labels, or estimates from the glyph count
 * when none is installed.
 */
#include "engine/nodes/Label.h"

#include "engine/core/Make.h"

namespace eng {

namespace {
Label::Measurer& measurer() {
    static Label::Measurer m;
    return m;
}

// Code points, so a multi-byte letter counts once.
std::size_t glyphCount(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0u) != 0x80u) ++n;
    return n;
}
} // namespace

Label* Label::create(const std::string& text, const std::string& font, float size) {
    auto* l = make<Label>();
    l->setAnchorPoint({0.5f, 0.5f});
    l->text_ = text;
    l->font_ = font;
    l->size_ = size > 0 ? size : 12.f;
    l->remeasure();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    remeasure();
}

// Existing labels keep their old size until their text next changes; an empty function brings the
// estimate back.
void Label::setMeasurer(Measurer m) {
    measurer() = std::move(m);
}

// Three glyphs at size 20 give 33 by 20.
Size Label::estimate(const std::string& text, float size) {
    // Rounded display faces run about 0.55 em per glyph.
    return {static_cast<float>(glyphCount(text)) * size * 0.55f, text.empty() ? 0.f : size};
}

void Label::remeasure() {
    setContentSize(measurer() ? measurer()(text_, font_, size_) : estimate(text_, size_));
}

} // namespace eng
