#include "engine/render/scene_drawing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/visual.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

enum class Role { None, Renderer, Group, ScreenSpace };

// What a class of component is to drawing, found the slow way once for each class.
[[gnu::noinline]] Role ClassifyOnce(const Component& component) {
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

// Remembered by class: a battle has thousands of components, and a failing dynamic_cast is slow. A small
// table in front of the map answers the few classes of a frame without hashing.
struct RecentRole {
    const std::type_info* type = nullptr;
    Role role = Role::None;
};
std::array<RecentRole, 256> recentRoles;

inline Role RoleOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    RecentRole& slot = recentRoles[(reinterpret_cast<std::uintptr_t>(type) >> 4) % recentRoles.size()];
    if (slot.type != type) {
        slot = {type, ClassifyOnce(component)};
    }
    return slot.role;
}

// The roles that a node's components have, as bits, kept on the node until its components change: most
// nodes draw nothing themselves, and need no look at their components.
constexpr uint8_t kHasRenderer = 1;
constexpr uint8_t kHasGroup = 2;
constexpr uint8_t kHasScreenSpace = 4;

uint8_t RolesOf(const Node& node) {
    uint8_t& roles = node.drawRoles();
    if (roles == Node::kUnknownDrawRoles) {
        roles = 0;
        int count = 0;
        const Component* sole = nullptr;
        for (const std::unique_ptr<Component>& component : node.components()) {
            switch (RoleOf(*component)) {
            case Role::Renderer:
                roles |= kHasRenderer;
                break;
            case Role::Group:
                roles |= kHasGroup;
                break;
            case Role::ScreenSpace:
                roles |= kHasScreenSpace;
                break;
            case Role::None:
                continue;
            }
            ++count;
            sole = component.get();
        }
        node.soleDrawn() = count == 1 ? sole : nullptr;
    }
    return roles;
}

// Gathers the renderers of a subtree, and draws them from back to front.
class RenderQueue {
public:
    void Draw(DrawList& list, const Node& root, const Affine& worldToScreen) {
        stacks_.clear();
        items_.clear();
        worldToScreen_ = worldToScreen;
        // What holds the root's ancestors back holds it back too.
        const Node* above = root.parent();
        Gather(root, {}, above ? above->DrawTransform().origin - above->WorldTransform().origin : Vec2{});
        Sort();
        for (const std::size_t stack : stackOrder_) {
            DrawStack(list, std::span(byStack_).subspan(firsts_[stack], firsts_[stack + 1] - firsts_[stack]));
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
        // From the renderer's space to the screen, held back between physics steps by the draw offsets of
        // its node and the node's ancestors. Worked out as the walk passes, while the node is at hand: a
        // battle's nodes do not all stay in the cache until they are drawn.
        Affine toScreen;
    };

    // `drawOffset` is the sum of the ancestors' draw offsets.
    void Gather(const Node& node, const Item& inherited, Vec2 drawOffset) {
        const uint8_t roles = RolesOf(node);
        if ((roles & kHasScreenSpace) != 0) {
            return;
        }
        bool anyGroup = false;
        if ((roles & kHasGroup) != 0) {
            if (const Component* sole = node.soleDrawn()) {
                anyGroup = sole->IsRunning();
            } else {
                for (const std::unique_ptr<Component>& component : node.components()) {
                    anyGroup = anyGroup || (RoleOf(*component) == Role::Group && component->IsRunning());
                }
            }
        }
        const bool anyRenderer = (roles & kHasRenderer) != 0;
        drawOffset += node.drawOffset();
        if (anyGroup) {
            GatherGroup(node, inherited, drawOffset, anyRenderer);
        } else {
            GatherBelow(node, inherited, drawOffset, anyRenderer);
        }
    }

    // Few nodes have a group: the many others need no item of their own, nor room for one.
    [[gnu::noinline]] void GatherGroup(const Node& node, const Item& inherited, Vec2 drawOffset,
                                       bool anyRenderer) {
        Item group = inherited;
        if (const Component* sole = node.soleDrawn()) {
            // The group, which runs: it was asked.
            group = Place(static_cast<const Visual&>(*sole), group);
        } else {
            for (const std::unique_ptr<Component>& component : node.components()) {
                if (component->IsRunning() && RoleOf(*component) == Role::Group) {
                    group = Place(static_cast<const Visual&>(*component), group);
                }
            }
        }
        GatherBelow(node, group, drawOffset, anyRenderer);
    }

    // The node's own renderers in `group`, then its children.
    void GatherBelow(const Node& node, const Item& group, Vec2 drawOffset, bool anyRenderer) {
        if (anyRenderer) {
            if (const Component* sole = node.soleDrawn()) {
                if (sole->IsRunning()) {
                    AddItem(static_cast<const Renderer&>(*sole), group, drawOffset);
                }
            } else {
                for (const std::unique_ptr<Component>& component : node.components()) {
                    if (component->IsRunning() && RoleOf(*component) == Role::Renderer) {
                        AddItem(static_cast<const Renderer&>(*component), group, drawOffset);
                    }
                }
            }
        }
        for (const Node* child : node.children()) {
            if (child->IsActive()) {
                Gather(*child, group, drawOffset);
            }
        }
    }

    // Kept out of the walk's common path, which most nodes take.
    [[gnu::noinline]] void AddItem(const Renderer& renderer, const Item& group, Vec2 drawOffset) {
        Item& item = items_.emplace_back(Place(renderer, group));
        item.renderer = &renderer;
        if (renderer.InWorldSpace()) {
            item.toScreen = worldToScreen_;
        } else {
            Affine transform = renderer.node()->WorldTransform();
            transform.origin += drawOffset;
            item.toScreen = worldToScreen_ * transform;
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

    // Stacks go by layer, order and depth, and the items of a stack by their order; the indices keep the
    // tree's order where all else is equal. A battle has thousands of items but far fewer stacks, and the
    // items come grouped by stack in the tree's order already.
    void Sort() {
        firsts_.assign(stacks_.size() + 1, 0);
        for (const Item& item : items_) {
            if (item.paint.tint.a > 0) {
                ++firsts_[*item.stack + 1];
            }
        }
        stackOrder_.clear();
        for (std::size_t stack = 0; stack < stacks_.size(); ++stack) {
            if (firsts_[stack + 1] > 0) {
                stackOrder_.push_back(stack);
            }
            firsts_[stack + 1] += firsts_[stack];
        }
        byStack_.resize(firsts_.back());
        ends_.assign(firsts_.begin(), firsts_.end() - 1);
        for (std::size_t index = 0; index < items_.size(); ++index) {
            if (items_[index].paint.tint.a > 0) {
                byStack_[ends_[*items_[index].stack]++] = index;
            }
        }
        for (const std::size_t stack : stackOrder_) {
            const auto first = byStack_.begin() + static_cast<std::ptrdiff_t>(firsts_[stack]);
            const auto last = byStack_.begin() + static_cast<std::ptrdiff_t>(firsts_[stack + 1]);
            if (last - first > 1) {
                std::sort(first, last, [this](std::size_t a, std::size_t b) {
                    return std::pair(items_[a].order, a) < std::pair(items_[b].order, b);
                });
            }
        }
        stackKeys_.clear();
        for (const std::size_t stack : stackOrder_) {
            stackKeys_.push_back(KeyOf(stack));
        }
        std::ranges::sort(stackKeys_);
        for (std::size_t i = 0; i < stackKeys_.size(); ++i) {
            stackOrder_[i] = stackKeys_[i].second & 0xFFFFFFFF;
        }
    }

    // A stack's layer, order, depth and index, as two numbers that sort the same way.
    std::pair<std::uint64_t, std::uint64_t> KeyOf(std::size_t index) const {
        const Stack& stack = stacks_[index];
        const auto layer = static_cast<std::uint64_t>(stack.layer);
        const std::uint64_t order = static_cast<std::uint32_t>(stack.order) ^ 0x80000000u;
        // Adding zero makes -0 the same as 0, as a comparison of floats has it.
        const auto bits = std::bit_cast<std::uint32_t>(stack.depth + 0.0f);
        const std::uint64_t depth = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
        return {layer << 32 | order, depth << 32 | index};
    }

    void DrawStack(DrawList& list, std::span<const std::size_t> indices) const {
        for (const std::size_t index : indices) {
            const Item& item = items_[index];
            if (const Color rim = item.paint.outline; rim.a > 0) {
                list.SetTransform(item.toScreen);
                item.renderer->DrawOutline(list, rim.WithAlpha(rim.a * item.paint.tint.a));
            }
        }
        for (const std::size_t index : indices) {
            const Item& item = items_[index];
            list.SetTransform(item.toScreen);
            Guarded("drawing", [&] { item.renderer->Draw(list, item.paint); });
        }
    }

    Affine worldToScreen_;
    std::vector<Stack> stacks_;
    std::vector<Item> items_;
    // The shown items' indices, grouped by stack: those of stack s begin at firsts_[s].
    std::vector<std::size_t> byStack_;
    std::vector<std::size_t> firsts_;
    std::vector<std::size_t> ends_;
    // The stacks that have shown items, from back to front.
    std::vector<std::size_t> stackOrder_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> stackKeys_;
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
