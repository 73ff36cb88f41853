#include "engine/render/scene_drawing.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/visual.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

enum class Role { None, Renderer, Group, ScreenSpace };

// Remembered by class: a battle has thousands of components, and a failing dynamic_cast is slow.
Role RoleOf(const Component& component) {
    static std::unordered_map<const std::type_info*, Role> roles;
    const auto [entry, isNew] = roles.try_emplace(&typeid(component), Role::None);
    if (isNew) {
        entry->second = dynamic_cast<const Renderer*>(&component)       ? Role::Renderer
                        : dynamic_cast<const SortingGroup*>(&component) ? Role::Group
                        : dynamic_cast<const ScreenSpace*>(&component)  ? Role::ScreenSpace
                                                                        : Role::None;
    }
    return entry->second;
}

// Gathers the renderers of a subtree, and draws them from back to front.
class RenderQueue {
public:
    void Draw(DrawList& list, const Node& root, const Affine& worldToScreen) {
        stacks_.clear();
        items_.clear();
        Gather(root, {});
        Sort();
        for (auto first = sorted_.begin(); first != sorted_.end();) {
            const auto last = std::find_if(first, sorted_.end(),
                                           [&](const Item* item) { return item->stack != (*first)->stack; });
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
    };

    void Gather(const Node& node, const Item& inherited) {
        std::optional<Item> own;
        for (const std::unique_ptr<Component>& component : node.components()) {
            const Role role = RoleOf(*component);
            if (role == Role::ScreenSpace) {
                return;
            }
            if (role == Role::Group && component->IsRunning()) {
                own = Place(static_cast<const Visual&>(*component), own ? *own : inherited);
            }
        }
        const Item& group = own ? *own : inherited;
        for (const std::unique_ptr<Component>& component : node.components()) {
            if (component->IsRunning() && RoleOf(*component) == Role::Renderer) {
                const auto& renderer = static_cast<const Renderer&>(*component);
                items_.emplace_back(Place(renderer, group)).renderer = &renderer;
            }
        }
        for (const Node* child : node.children()) {
            if (child->IsActive()) {
                Gather(*child, group);
            }
        }
    }

    Item Place(const Visual& visual, const Item& group) {
        if (group.stack && !visual.sortLayer()) {
            return {nullptr, group.stack, group.order + visual.order(), visual.PaintOver(group.paint)};
        }
        const SortLayer layer = visual.sortLayer().value_or(SortLayer::Units);
        const bool byHeight = layer == SortLayer::Units || layer == SortLayer::Air;
        const float depth = byHeight ? -visual.node()->position().y : 0;
        stacks_.push_back({layer, visual.order(), std::isnan(depth) ? 0 : depth});
        // What leaves its group still fades with it.
        const Paint fade(Color::White().WithAlpha(group.paint.tint.a));
        return {nullptr, stacks_.size() - 1, 0, visual.PaintOver(fade)};
    }

    void Sort() {
        sorted_.clear();
        for (const Item& item : items_) {
            if (item.paint.tint.a > 0) {
                sorted_.push_back(&item);
            }
        }
        const auto key = [this](const Item* item) {
            const Stack& stack = stacks_[*item->stack];
            return std::tuple(stack.layer, stack.order, stack.depth, *item->stack, item->order);
        };
        std::ranges::stable_sort(sorted_, {}, key);
    }

    static void DrawStack(DrawList& list, std::span<const Item* const> items, const Affine& worldToScreen) {
        const auto enter = [&](const Renderer& renderer) {
            list.SetTransform(renderer.InWorldSpace() ? worldToScreen
                                                      : worldToScreen * renderer.node()->DrawTransform());
        };
        for (const Item* item : items) {
            if (const Color rim = item->paint.outline; rim.a > 0) {
                enter(*item->renderer);
                item->renderer->DrawOutline(list, rim.WithAlpha(rim.a * item->paint.tint.a));
            }
        }
        for (const Item* item : items) {
            enter(*item->renderer);
            Guarded("drawing", [&] { item->renderer->Draw(list, item->paint); });
        }
    }

    std::vector<Stack> stacks_;
    std::vector<Item> items_;
    std::vector<const Item*> sorted_;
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
