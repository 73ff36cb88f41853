/*
 * Turns a rig, a picture cut into parts with pivots and parents, into nodes below the component's
 * own node. SetSprite picks the rig, Build places the nodes and their renderers, and SetLevel then
 * hands out the sprites. Build gives no renderer its sprite, so SetLevel has to follow it.
 * renderers_ matches the rig's parts index for index, while nodes_ also keeps nodes of earlier
 * rigs, to be reused by name.
 */
#include "engine/render/figure.h"

#include "engine/animation/animator.h"
#include "engine/core/strings.h"
#include "engine/render/artwork.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/scene/property.h"

namespace engine {

REGISTER_COMPONENT(Figure);

const std::string& Figure::sprite() const {
    static const std::string none;
    return rig_ ? rig_->name : none;
}

void Figure::SetSprite(std::string_view name) {
    const std::size_t at = name.find('@');
    const Rig* rig = name.empty() ? nullptr : &Rig::Find(name.substr(0, at));
    if (rig != rig_) {
        rig_ = rig;
        Build();
        for (const Node* above = node(); above; above = above->parent()) {
            if (Animator* animator = above->TryGet<Animator>()) {
                animator->FindNewTargets();
            }
        }
    }
    // Runs for an unchanged rig too, as the level alone may differ. Without an '@', or with no
    // number after it, the level stays as it was.
    SetLevel(at == std::string_view::npos ? level_ : ParseInt(name.substr(at + 1)).value_or(level_));
}

void Figure::SetLevel(int level) {
    level_ = level;
    std::vector<bool> shown;
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        const Rig::Part& part = rig_->parts[i];
        // Parents must come before their children in the rig. At level 2 a part of level 3 is
        // hidden, and so is its child of level 1.
        const bool parentShown = part.parent < 0 || shown[static_cast<std::size_t>(part.parent)];
        shown.push_back(parentShown && part.level <= std::max(level, 1));
        if (renderers_[i]) {
            renderers_[i]->SetSprite(shown.back() ? part.sprite : Sprite());
        }
    }
}

void Figure::Load(const Element& element) {
    SortingGroup::Load(element);
    size_ = element.Float("size", size_);
    level_ = element.Int("level", level_);
    if (element.Has("pivot")) {
        pivot_ = element.Vector("pivot");
    }
    const std::string name = element.String("sprite", "");
    if (!name.empty() && !Sprite::Exists(name)) {
        element.Fail("unknown sprite \"" + name + "\"");
    }
    // Comes last because Build reads size_ and pivot_, and a name without '@' keeps level_.
    SetSprite(name);
}

bool Figure::FindProperty(std::string_view name, Property& property) {
    if (name != "sprite") {
        return SortingGroup::FindProperty(name, property);
    }
    property =
        Property::OfText([this] { return sprite(); }, [this](const std::string& text) { SetSprite(text); });
    return true;
}

void Figure::CopyFrom(const Component& original) {
    SortingGroup::CopyFrom(original);
    const auto& other = static_cast<const Figure&>(original);
    level_ = other.level_;
    SetSprite(other.sprite());
}

void Figure::Build() {
    // Flattened first, because two pictures may nest the same names the other way round.
    std::erase(nodes_, nullptr);
    for (const Handle<Node>& part : nodes_) {
        part->SetActive(false);
        part->SetParent(node());
        if (SpriteRenderer* renderer = part->TryGet<SpriteRenderer>()) {
            renderer->SetSprite(Sprite());
        }
    }
    renderers_.clear();
    if (!rig_) {
        return;
    }
    const Vec2 box = rig_->size;
    const float scale = size_ / box.y;
    // pivot_ is a fraction of the box with y upwards, while the rig counts y downwards: {0.5, 0}
    // in a 100 by 200 box puts the feet at (50, 200).
    const Vec2 feet = pivot_ ? Vec2{pivot_->x * box.x, (1 - pivot_->y) * box.y} : rig_->parts.front().pivot;
    std::vector<Node*> built;
    std::map<Node*, int> partsBelow;
    for (const Rig::Part& part : rig_->parts) {
        renderers_.emplace_back();
        // A root without shapes gets no node, and its null entry keeps built in step with the
        // parts. Children of part 0 hang from the figure's own node either way.
        if (part.parent < 0 && !part.sprite) {
            built.push_back(nullptr);
            continue;
        }
        const auto parentIndex = static_cast<std::size_t>(part.parent);
        Node* parent = part.parent > 0 ? built[parentIndex] : node();
        const Vec2 offset = part.pivot - (part.parent > 0 ? rig_->parts[parentIndex].pivot : feet);
        Node* partNode = built.emplace_back(TakePartNode(part.parent < 0 ? "rest" : part.name, parent));
        // What a template puts below the figure or a part is drawn over the picture.
        partNode->SetSiblingIndex(partsBelow[parent]++);
        // With size 2 and a box 200 high, scale is 0.01, so an offset of (10, -50) becomes an
        // origin of (0.1, 0.5).
        partNode->SetOrigin(Vec2{offset.x, -offset.y} * scale);
        partNode->SetActive(!part.startsHidden);
        if (part.sprite) {
            SpriteRenderer* renderer = partNode->TryGet<SpriteRenderer>();
            renderers_.back() = renderer ? renderer : partNode->Add<SpriteRenderer>();
            // Each renderer covers the whole box and is pinned at its part's pivot, so the parts
            // line up as in the picture.
            renderers_.back()->SetSize(box * scale);
            renderers_.back()->SetPivot({part.pivot.x / box.x, 1 - part.pivot.y / box.y});
        }
    }
}

// Reads every handle in nodes_, so Build has to drop the null ones first. Part names must differ
// within a rig, or two parts would share a node.
Node* Figure::TakePartNode(const std::string& name, Node* parent) {
    for (const Handle<Node>& part : nodes_) {
        if (part->name() == name) {
            part->SetParent(parent);
            return part;
        }
    }
    return nodes_.emplace_back(Node::Create(name, parent));
}

}  // namespace engine
