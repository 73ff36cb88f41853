/*
 * Draws lines as components: one runs through points it is given, the other follows the way its
 * node has come. The first takes its points and look from a template or its setters, and draws a
 * tapering strip or a sprite tiled segment by segment. The second adds and drops timed marks in
 * LateTick, which Draw passes on as points, so drawing itself changes nothing.
 */
#include "engine/render/line_renderer.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/scene/property.h"
#include "engine/scene/time.h"

namespace engine {

REGISTER_COMPONENT_AS(LineRenderer, "Line");
REGISTER_COMPONENT_AS(TrailRenderer, "Trail");

void LineRenderer::SetWidth(float start, float end) {
    startWidth_ = start;
    endWidth_ = end;
}

void LineRenderer::Load(const Element& element) {
    Renderer::Load(element);
    points_ = element.Has("points") ? element.Points("points") : std::vector<Vec2>();
    inWorldSpace_ = element.Choice("space", "world local") == 0;
    startWidth_ = element.Float("width", startWidth_);
    // Falls back on the width read just above, so the order matters: width 0.3 alone gives 0.3 at
    // both ends.
    endWidth_ = element.Float("endWidth", startWidth_);
    endTint_ = element.Colour("endTint", endTint_);
    sprite_ = LoadSprite(element, "sprite");
}

bool LineRenderer::FindProperty(std::string_view name, Property& property) {
    if (name != "width") {
        return Renderer::FindProperty(name, property);
    }
    property =
        Property::OfFloat([this] { return startWidth_; }, [this](float width) { SetWidth(width, width); });
    return true;
}

void LineRenderer::CopyFrom(const Component& original) {
    Renderer::CopyFrom(original);
    const auto& other = static_cast<const LineRenderer&>(original);
    points_ = other.points_;
    SetWidth(other.startWidth_, other.endWidth_);
}

void LineRenderer::Draw(DrawList& list, const Paint& paint) const {
    if (!sprite_) {
        return list.Line(points_, startWidth_, endWidth_, paint.tint, paint.tint * endTint_);
    }
    const Affine space = list.transform();
    const Vec2 tile = sprite_.size() * (startWidth_ / sprite_.size().y);
    float offset = textureOffset_;
    for (std::size_t i = 1; i < points_.size() && startWidth_ > 0; ++i) {
        const Vec2 step = points_[i] - points_[i - 1];
        const Vec2 along = step.Normalized();
        // Built on the transform read before the loop, or each segment's turn would add to the
        // last.
        list.SetTransform(space * Affine{along, {-along.y, along.x}, points_[i - 1]});
        list.Tiled(sprite_, {{0, -tile.y / 2}, {step.Length(), tile.y / 2}}, tile, paint.tint, {offset, 0});
        // Counted in repeats, so the pattern runs on across a corner.
        offset += step.Length() / tile.x;
    }
}

void TrailRenderer::Load(const Element& element) {
    Renderer::Load(element);
    seconds_ = element.Float("time", seconds_);
    startWidth_ = element.Float("width", startWidth_);
    endWidth_ = element.Float("endWidth", endWidth_);
    endTint_ = element.Colour("endTint", endTint_);
}

void TrailRenderer::LateTick() {
    constexpr float kShortestStep = 0.05f;
    const Vec2 position = node()->DrawTransform().origin;
    if (marks_.empty() || Distance(marks_.front().position, position) > kShortestStep) {
        marks_.push_front({position, Time::Now()});
    }
    // The oldest marks are at the back, so the loop can stop at the first one still young enough.
    while (!marks_.empty() && Time::Now() - marks_.back().time > seconds_) {
        marks_.pop_back();
    }
}

void TrailRenderer::Draw(DrawList& list, const Paint& paint) const {
    std::vector<Vec2> points;
    points.reserve(marks_.size());
    for (const Mark& mark : marks_) {
        points.push_back(mark.position);
    }
    list.Line(points, startWidth_, endWidth_, paint.tint, paint.tint * endTint_);
}

}  // namespace engine
