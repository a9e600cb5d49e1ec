#pragma once
// A line of text in a TrueType font. The content size comes from the text
// measurer: an estimate by default, the renderer's real metrics when one is
// installed. Font names are asset names without extension ("Cheeseburger").
#include "engine/nodes/Node.h"

#include <functional>
#include <string>

namespace eng {

class Label : public Node {
    friend struct Maker;

  public:
    using Measurer = std::function<Size(const std::string& text, const std::string& font, float size)>;

    static Label* create(const std::string& text, const std::string& font, float size);
    const char* kind() const override { return "label"; }

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& fontName() const { return font_; }
    float fontSize() const { return size_; }

    static void setMeasurer(Measurer m);
    static Size estimate(const std::string& text, float size);

  protected:
    Label() = default;

  private:
    void remeasure();
    std::string text_;
    std::string font_;
    float size_ = 12.f;
};

} // namespace eng
