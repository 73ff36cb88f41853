#pragma once

#include <deque>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/visual.h"

namespace engine {

// A line through points: plain and tapering, or a sprite repeated along it. The element <Line>.
class LineRenderer : public Renderer {
public:
    // World positions, unless the template says space="local".
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::vector<Vec2> points) { points_ = std::move(points); }
    void SetWidth(float start, float end);
    // Scrolls the sprite along the line, in repeats.
    void SetTextureOffset(float offset) { textureOffset_ = offset; }

    void Load(const Element& element) override;
    bool FindProperty(std::string_view name, Property& property) override;
    void CopyFrom(const Component& original) override;
    void Draw(DrawList& list, const Paint& paint) const override;
    bool InWorldSpace() const override { return inWorldSpace_; }

private:
    std::vector<Vec2> points_;
    bool inWorldSpace_ = true;
    float startWidth_ = 0.1f;
    float endWidth_ = 0.1f;
    Color endTint_;
    Sprite sprite_;
    float textureOffset_ = 0;
};

// A fading streak along the way its node came. It starts afresh whenever it is shown. The element <Trail>.
class TrailRenderer : public Renderer {
public:
    // Call it after moving the node by a jump.
    void Clear() { marks_.clear(); }

    void Load(const Element& element) override;
    void OnShown() override { Clear(); }
    void LateTick() override;
    void Draw(DrawList& list, const Paint& paint) const override;
    bool InWorldSpace() const override { return true; }

private:
    struct Mark {
        Vec2 position;
        double time = 0;
    };

    std::deque<Mark> marks_;  // Newest first.
    float seconds_ = 0.2f;
    float startWidth_ = 0.2f;
    float endWidth_ = 0;
    Color endTint_ = Color::Clear();
};

}  // namespace engine
