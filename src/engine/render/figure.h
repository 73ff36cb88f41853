#pragma once

#include <string>
#include <vector>

#include "engine/render/visual.h"

namespace engine {

class SpriteRenderer;
struct Rig;

// A unit's picture cut into moving parts: one node for each group with an id in its SVG, named by that id
// and standing on its pivot at a local position of zero, for clips and code to find. The figure stands with
// its feet on its own node, and is sorted, tinted, flashed and outlined as one.
class Figure : public SortingGroup {
public:
    // Empty when it shows nothing.
    const std::string& sprite() const;
    // "Tower_7@3" also sets the level. Parts that the old picture had too keep their nodes.
    void SetSprite(std::string_view name);

    int level() const { return level_; }
    // Shows the parts whose data-level is at most this.
    void SetLevel(int level);
    // The height of the SVG's view box in the node's units.
    float size() const { return size_; }

    void Load(const Element& element) override;
    bool FindProperty(std::string_view name, Property& property) override;
    void CopyFrom(const Component& original) override;

private:
    void Build();
    Node* TakePartNode(const std::string& name, Node* parent);

    const Rig* rig_ = nullptr;
    int level_ = 1;
    float size_ = 1;
    std::optional<Vec2> pivot_;
    // Every part node ever made; those that the current picture lacks are switched off.
    std::vector<Handle<Node>> nodes_;
    // By the rig's parts; null for one without shapes.
    std::vector<Handle<SpriteRenderer>> renderers_;
};

}  // namespace engine
