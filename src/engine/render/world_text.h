#pragma once

#include <string>

#include "engine/render/visual.h"
#include "engine/text/text_layout.h"

namespace engine {

// Outlined text in the world, such as a damage number, drawn as one picture (see TextLayout::DrawAsOne). It
// reads forwards on a mirrored node too.
class WorldText : public Renderer {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // In the node's units.
    void SetFontSize(float size);

    void Load(const Element& element) override;
    void CopyFrom(const Component& original) override;
    void Draw(DrawList& list, const Paint& paint) const override;
    bool NeedsPreparing() const override { return !layout_ || !layout_->HasPictureNumber(); }
    void Prepare() const override;

private:
    std::string text_;
    TextStyle style_{.size = 0.4f};
    std::optional<float> wrapWidth_;
    TextPaint look_{.outlineColor = Color::Hex(0x2B2140), .outline = 0.13f};
    // Made when first drawn, so text that nobody sees costs nothing.
    mutable std::optional<TextLayout> layout_;
};

}  // namespace engine
