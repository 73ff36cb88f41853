#include "engine/render/world_text.h"

#include "engine/render/draw_list.h"
#include "engine/scene/element.h"

namespace engine {

REGISTER_COMPONENT(WorldText);

void WorldText::SetText(std::string_view text) {
    if (text != text_) {
        text_ = text;
        layout_.reset();
    }
}

void WorldText::SetFontSize(float size) {
    style_.size = size;
    layout_.reset();
}

void WorldText::Load(const Element& element) {
    Renderer::Load(element);
    text_ = element.String("text", "");
    style_.size = element.Float("size", style_.size);
    style_.align =
        static_cast<TextAlign>(element.Has("align") ? element.Choice("align", "left center right") : 1);
    style_.literal = element.Bool("literal");
    if (element.Has("wrapWidth")) {
        wrapWidth_ = element.Float("wrapWidth");
    }
    look_.outline = element.Float("outline", look_.outline);
    look_.outlineColor = element.Colour("outlineColor", look_.outlineColor);
}

void WorldText::CopyFrom(const Component& original) {
    Renderer::CopyFrom(original);
    const auto& other = static_cast<const WorldText&>(original);
    text_ = other.text_;
    SetFontSize(other.style_.size);
}

void WorldText::Prepare() const {
    if (!layout_) {
        layout_.emplace(text_, style_, wrapWidth_);
    }
    layout_->NumberPicture();
}

void WorldText::Draw(DrawList& list, const Paint& paint) const {
    Prepare();
    if (Affine transform = list.transform(); Cross(transform.xAxis, transform.yAxis) < 0) {
        transform.xAxis = -transform.xAxis;
        list.SetTransform(transform);
    }
    TextPaint look = look_;
    look.color = paint.tint;
    layout_->DrawAsOne(list, {}, look);
}

}  // namespace engine
