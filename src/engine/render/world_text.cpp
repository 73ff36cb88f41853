#include "engine/render/world_text.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/render/draw_list.h"
#include "engine/scene/element.h"

namespace engine {
namespace {

// Damage numbers show a few hundred texts over and over, each on a node of its own, and laying one out costs
// far more than copying it. A text of plain ASCII without markup is written in the Latin font whatever the
// language, so its layout is made once and copied from then on. The copy is taken before anything is drawn
// or numbered from it, which leaves it as one made afresh.
class SharedLayouts {
public:
    static bool Shares(std::string_view text) {
        return std::ranges::all_of(
            text, [](char letter) { return static_cast<unsigned char>(letter) < 0x80 && letter != '<'; });
    }

    TextLayout Copy(const std::string& text, const TextStyle& style, std::optional<float> wrapWidth) {
        constexpr std::size_t kMostKept = 1024;
        std::string key = text;
        const auto add = [&key](const auto& value) {
            key.append(reinterpret_cast<const char*>(&value), sizeof(value));
        };
        key += '\0';
        add(style.size);
        add(style.align);
        add(style.lineSpacing);
        add(style.literal);
        add(wrapWidth.has_value());
        add(wrapWidth.value_or(0));
        // Texts may be laid out on the workers, where a node that does not show draws.
        const std::scoped_lock lock(mutex_);
        if (const auto found = layouts_.find(key); found != layouts_.end()) {
            return found->second;
        }
        if (layouts_.size() >= kMostKept) {
            layouts_.clear();
        }
        return layouts_.try_emplace(std::move(key), text, style, wrapWidth).first->second;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, TextLayout> layouts_;
};

SharedLayouts& Shared() {
    // Never destroyed, as texts may be drawn while the process ends.
    static auto& shared = *new SharedLayouts;
    return shared;
}

}  // namespace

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
        if (SharedLayouts::Shares(text_)) {
            layout_ = Shared().Copy(text_, style_, wrapWidth_);
        } else {
            layout_.emplace(text_, style_, wrapWidth_);
        }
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
