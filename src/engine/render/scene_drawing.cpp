#include "engine/render/scene_drawing.h"

#include <array>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/visual.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

enum class Role { None, Renderer, Group, ScreenSpace };

// Remembered by class: a battle has thousands of components, and a failing dynamic_cast is slow. A small
// table in front of the map answers the few classes of a frame without hashing.
Role RoleOf(const Component& component) {
    struct Slot {
        const std::type_info* type = nullptr;
        Role role = Role::None;
    };
    static std::array<Slot, 256> recent;
    static std::unordered_map<const std::type_info*, Role> roles;
    const std::type_info* type = &typeid(component);
    Slot& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recent.size()];
    if (slot.type == type) {
        return slot.role;
    }
    const auto [entry, isNew] = roles.try_emplace(type, Role::None);
    if (isNew) {
        entry->second = dynamic_cast<const Renderer*>(&component)       ? Role::Renderer
                        : dynamic_cast<const SortingGroup*>(&component) ? Role::Group
                        : dynamic_cast<const ScreenSpace*>(&component)  ? Role::ScreenSpace
                                                                        : Role::None;
    }
    slot = {type, entry->second};
    return entry->second;
}

// Gathers the renderers of a subtree, and draws them from back to front.
class RenderQueue {
public:
    void Draw(DrawList& list, const Node& root, const Affine& worldToScreen) {
        stacks_.clear();
        items_.clear();
        // What holds the root's ancestors back holds it back too.
        const Node* above = root.parent();
        Gather(root, {}, above ? above->DrawTransform().origin - above->WorldTransform().origin : Vec2{});
        Sort();
        for (auto first = sorted_.begin(); first != sorted_.end();) {
            const auto last =
                std::find_if(first, sorted_.end(), [&](const Key& key) { return key.stack != first->stack; });
            DrawStack(list, {first, last}, worldToScreen);
            first = last;
        }
    }

private:
    // What is sorted as one thing: a group, or a renderer on its own.
    struct Stack {
        SortLayer layer;
        int order;
        float depth;
    };

    struct Item {
        const Renderer* renderer = nullptr;
        std::optional<std::size_t> stack;
        int order = 0;
        Paint paint;
        // The draw offsets of the node and its ancestors, which hold it back between physics steps.
        Vec2 drawOffset;
    };

    // An item's place in the drawing order; the item's index keeps the tree's order where all else is equal.
    struct Key {
        SortLayer layer;
        int stackOrder;
        float depth;
        std::size_t stack;
        int order;
        std::size_t item;

        auto operator<=>(const Key&) const = default;
    };

    // `drawOffset` is the sum of the ancestors' draw offsets.
    void Gather(const Node& node, const Item& inherited, Vec2 drawOffset) {
        std::optional<Item> own;
        bool anyRenderer = false;
        for (const std::unique_ptr<Component>& component : node.components()) {
            const Role role = RoleOf(*component);
            if (role == Role::ScreenSpace) {
                return;
            }
            if (role == Role::Group && component->IsRunning()) {
                own = Place(static_cast<const Visual&>(*component), own ? *own : inherited);
            }
            anyRenderer = anyRenderer || role == Role::Renderer;
        }
        drawOffset += node.drawOffset();
        const Item& group = own ? *own : inherited;
        if (anyRenderer) {
            for (const std::unique_ptr<Component>& component : node.components()) {
                if (component->IsRunning() && RoleOf(*component) == Role::Renderer) {
                    const auto& renderer = static_cast<const Renderer&>(*component);
                    Item& item = items_.emplace_back(Place(renderer, group));
                    item.renderer = &renderer;
                    item.drawOffset = drawOffset;
                }
            }
        }
        for (const Node* child : node.children()) {
            if (child->IsActive()) {
                Gather(*child, group, drawOffset);
            }
        }
    }

    Item Place(const Visual& visual, const Item& group) {
        if (group.stack && !visual.sortLayer()) {
            return {nullptr, group.stack, group.order + visual.order(), visual.PaintOver(group.paint), {}};
        }
        const SortLayer layer = visual.sortLayer().value_or(SortLayer::Units);
        const bool byHeight = layer == SortLayer::Units || layer == SortLayer::Air;
        const float depth = byHeight ? -visual.node()->position().y : 0;
        stacks_.push_back({layer, visual.order(), std::isnan(depth) ? 0 : depth});
        // What leaves its group still fades with it.
        const Paint fade(Color::White().WithAlpha(group.paint.tint.a));
        return {nullptr, stacks_.size() - 1, 0, visual.PaintOver(fade), {}};
    }

    void Sort() {
        sorted_.clear();
        for (std::size_t index = 0; index < items_.size(); ++index) {
            const Item& item = items_[index];
            if (item.paint.tint.a > 0) {
                const Stack& stack = stacks_[*item.stack];
                sorted_.push_back({stack.layer, stack.order, stack.depth, *item.stack, item.order, index});
            }
        }
        std::ranges::sort(sorted_);
    }

    void DrawStack(DrawList& list, std::span<const Key> keys, const Affine& worldToScreen) const {
        const auto enter = [&](const Item& item) {
            if (item.renderer->InWorldSpace()) {
                list.SetTransform(worldToScreen);
                return;
            }
            Affine transform = item.renderer->node()->WorldTransform();
            transform.origin += item.drawOffset;
            list.SetTransform(worldToScreen * transform);
        };
        for (const Key& key : keys) {
            const Item& item = items_[key.item];
            if (const Color rim = item.paint.outline; rim.a > 0) {
                enter(item);
                item.renderer->DrawOutline(list, rim.WithAlpha(rim.a * item.paint.tint.a));
            }
        }
        for (const Key& key : keys) {
            const Item& item = items_[key.item];
            enter(item);
            Guarded("drawing", [&] { item.renderer->Draw(list, item.paint); });
        }
    }

    std::vector<Stack> stacks_;
    std::vector<Item> items_;
    std::vector<Key> sorted_;
};

}  // namespace

void DrawWorld(DrawList& list) {
    const Camera* camera = Camera::Main();
    if (!camera) {
        return;
    }
    static RenderQueue queue;
    const Affine view = camera->WorldToScreen();
    list.SetRestScale(view.xAxis.x);
    queue.Draw(list, *World::Root(), view);
    list.SetTransform({});
    list.SetRestScale(1);
}

void DrawRenderers(DrawList& list, const Node& root) {
    const Affine rootToScreen = list.transform();
    RenderQueue().Draw(list, root, rootToScreen * root.DrawTransform().Inverse());
    list.SetTransform(rootToScreen);
}

}  // namespace engine
