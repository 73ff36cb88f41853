#include "engine/render/scene_drawing.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/workers.h"
#include "engine/render/atlas.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/visual.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

enum class Role { None, Renderer, Group, ScreenSpace };

// What a class of component is to drawing, found the slow way once for each class. The walk may run on
// several threads at once.
[[gnu::noinline]] Role ClassifyOnce(const Component& component) {
    static std::mutex mutex;
    static std::unordered_map<const std::type_info*, Role> roles;
    const std::scoped_lock lock(mutex);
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
// table in front of the map, one for each thread, answers the few classes of a frame without hashing.
struct RecentRole {
    const std::type_info* type = nullptr;
    Role role = Role::None;
};
thread_local std::array<RecentRole, 256> recentRoles;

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

// Out of the walk's way: it runs only when a node's components have changed.
[[gnu::noinline]] uint8_t WorkOutRoles(const Node& node) {
    uint8_t roles = 0;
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
    node.drawRoles() = roles;
    return roles;
}

uint8_t RolesOf(const Node& node) {
    const uint8_t roles = node.drawRoles();
    return roles == Node::kUnknownDrawRoles ? WorkOutRoles(node) : roles;
}

// A node of this many children or more has all of them walked: they are a crowd, whose members draw, and
// which comes and goes all the time, and the crowd of a large battle is walked in shares on the workers,
// which must not wait for the main thread to look at every member first.
constexpr std::size_t kManyChildren = 512;

void WorkOutDrawnChildren(const Node& node);

std::span<Node* const> DrawnChildrenOf(const Node& node) {
    if (node.drawnChildCount() == Node::kUnknownDrawnChildren) {
        WorkOutDrawnChildren(node);
    }
    return {node.drawnChildren(), node.drawnChildCount()};
}

// Whether the walk has anything to do at or below a node that is switched on.
bool DrawsAnything(const Node& node) {
    return RolesOf(node) != 0 || !DrawnChildrenOf(node).empty();
}

// Out of the walk's way: it runs only when the children or what they draw have changed.
[[gnu::noinline]] void WorkOutDrawnChildren(const Node& node) {
    const Node::Children& children = node.children();
    if (children.size() >= kManyChildren) {
        return node.NoteDrawnChildren(children.data(), children.size());
    }
    Node::Children& drawn = node.drawnStore();
    drawn.clear();
    for (Node* child : children) {
        if (child->IsActive() && DrawsAnything(*child)) {
            drawn.push_back(child);
        }
    }
    node.NoteDrawnChildren(drawn.data(), drawn.size());
}

// Gathers the renderers of a subtree, and draws them from back to front.
class RenderQueue {
public:
    // `spread` lets the walk and the drawing run on the workers. `over`, when given, is drawn beside the
    // runs if there are any, into overPart() (see DrawWorld).
    void Draw(DrawList& list, const Node& root, const Affine& worldToScreen, bool spread,
              const std::function<void(DrawList&)>* over = nullptr) {
        over_ = over;
        overDrawn_ = false;
        whole_.Clear(0);
        pieces_.clear();
        wholePieceStart_ = 0;
        sharesUsed_ = 0;
        worldToScreen_ = worldToScreen;
        // The renderers draw within the clip that the list has now.
        clip_ = list.clip();
        spread_ = spread && Workers::Threads() > 1;
        // What holds the root's ancestors back holds it back too.
        const Node* above = root.parent();
        {
            // Shares still out when a walk fails end with it.
            const struct Ending {
                std::optional<Workers::Started>& shares;
                ~Ending() { shares.reset(); }
            } ending{sharesOut_};
            Gather(whole_, root, {},
                   above ? above->DrawTransform().origin - above->WorldTransform().origin : Vec2{});
            TakeShares();
        }
        EndWholePiece();
        for (const Renderer* renderer : whole_.toPrepare) {
            Guarded("preparing to draw", [renderer] { renderer->Prepare(); });
        }
        if (spread_ && sharesUsed_ > 0 && ShownCount() >= kLeastItemsToSpread) {
            SortShared();
            DrawInRuns(list, true);
            return;
        }
        Sort();
        if (spread_ && byStack_.size() >= kLeastItemsToSpread) {
            DrawInRuns(list, false);
        } else {
            DrawStacks(list, stackOrder_);
        }
    }

    // What `over` drew, if it was drawn beside the runs and wholly.
    const DrawList* overPart() const { return overDrawn_ ? overPart_.get() : nullptr; }

private:
    // Compared without branches, where two numbers would take several.
    __extension__ using StackKey = unsigned __int128;

    // What is sorted as one thing: a group, or a renderer on its own.
    struct Stack {
        SortLayer layer;
        int order;
        float depth;
    };

    // The stack of an item outside every group: the root's, which is no item of the list.
    static constexpr std::size_t kNoStack = std::numeric_limits<std::size_t>::max();

    // A battle gathers thousands a frame, which the drawing reads back: they are kept small, with no gaps
    // between their fields.
    struct Item {
        Item() = default;
        // Painted straight into the item.
        Item(std::size_t stack, int order, const Visual& visual, const Paint& over)
            : stack(stack), order(order), paint(visual.PaintOver(over)) {}

        bool inStack() const { return stack != kNoStack; }

        const Renderer* renderer = nullptr;
        std::size_t stack = kNoStack;
        int order = 0;
        Paint paint;
        // From the renderer's space to the screen, held back between physics steps by the draw offsets of
        // its node and the node's ancestors. Worked out as the walk passes, while the node is at hand: a
        // battle's nodes do not all stay in the cache until they are drawn.
        Affine toScreen;
    };

    // What a walk gathers, in the order of the tree: the whole walk's, or that of a share of a node's
    // children, gathered on a thread of its own, whose stacks are added to the whole afterwards and whose
    // items stay where they are. A share numbers its own stacks from kOwnStacks up; those it inherits keep
    // the whole walk's numbers. Each share writes the ends of its lists at every item: they keep cache lines
    // of their own (two, as the processor fetches lines in pairs), or the threads would take the lines from
    // each other.
    static constexpr std::size_t kOwnStacks = std::size_t{1} << 40;
    // What the sort reads of a shown item, kept apart from the item: the sort's passes over thousands of
    // items then read a few lines of these instead of every item's own.
    struct Shown {
        std::size_t stack;
        int order;
        // The item's place in its list.
        std::uint32_t item;
    };

    struct alignas(128) Gathered {
        std::size_t firstStack = 0;
        std::vector<Stack> stacks;
        std::vector<Item> items;
        // The items that show, in the tree's order.
        std::vector<Shown> shown;
        // The shown renderers that make something when first drawn, for the main thread to make.
        std::vector<const Renderer*> toPrepare;
        // A share's shown items of its own stacks as SortOwn() groups them, stack by stack in the share's
        // order of stacks (those of stack s begin at ownFirsts[s]), and the keys of the stacks that have any,
        // sorted, as numbered in the share. Whether any shown item lies in a stack that it inherited.
        std::vector<const Item*> ownItems;
        std::vector<std::uint32_t> ownFirsts;
        std::vector<StackKey> ownKeys;
        bool inherited = false;
        // What SortOwn() works with.
        std::vector<std::uint32_t> ownEnds;
        std::vector<int> ownLastOrders;

        void Clear(std::size_t first) {
            firstStack = first;
            stacks.clear();
            items.clear();
            shown.clear();
            toPrepare.clear();
        }
    };

    // A node with this many children or more has them walked in shares on several threads: the monsters
    // of a large battle, each a tree of its own. A smaller battle's trees are still in the main thread's
    // cache from the step: a worker walks them about half again as slowly, from the other core's cache, and
    // takes the lines it writes (the transforms it works out) away from the next step, so that at 300
    // monsters the shares cost as much as they save. The shares are many for each thread, so that the main
    // thread waits little for the last: a worker may wake late, or lose its core for a while. Such a node
    // has all its children walked (kManyChildren), which the main thread need not look at first.
    static constexpr std::size_t kSpreadChildren = kManyChildren;
    static constexpr std::size_t kSharesAThread = 8;
    static constexpr std::size_t kLeastChildrenAShare = 8;

    // `drawOffset` is the sum of the ancestors' draw offsets.
    void Gather(Gathered& into, const Node& node, const Item& inherited, Vec2 drawOffset) {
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
            GatherGroup(into, node, inherited, drawOffset, anyRenderer);
        } else {
            GatherBelow(into, node, inherited, drawOffset, anyRenderer);
        }
    }

    // Few nodes have a group: the many others need no item of their own, nor room for one.
    [[gnu::noinline]] void GatherGroup(Gathered& into, const Node& node, const Item& inherited,
                                       Vec2 drawOffset, bool anyRenderer) {
        if (const Component* sole = node.soleDrawn()) {
            // The group, which runs: it was asked.
            const Item group = Place(into, static_cast<const Visual&>(*sole), inherited, MakeItem);
            return GatherBelow(into, node, group, drawOffset, anyRenderer);
        }
        Item group = inherited;
        for (const std::unique_ptr<Component>& component : node.components()) {
            if (component->IsRunning() && RoleOf(*component) == Role::Group) {
                group = Place(into, static_cast<const Visual&>(*component), group, MakeItem);
            }
        }
        GatherBelow(into, node, group, drawOffset, anyRenderer);
    }

    // The node's own renderers in `group`, then its children.
    void GatherBelow(Gathered& into, const Node& node, const Item& group, Vec2 drawOffset, bool anyRenderer) {
        if (anyRenderer) {
            if (const Component* sole = node.soleDrawn()) {
                if (sole->IsRunning()) {
                    AddItem(into, static_cast<const Renderer&>(*sole), group, drawOffset);
                }
            } else {
                for (const std::unique_ptr<Component>& component : node.components()) {
                    if (component->IsRunning() && RoleOf(*component) == Role::Renderer) {
                        AddItem(into, static_cast<const Renderer&>(*component), group, drawOffset);
                    }
                }
            }
        }
        const std::span<Node* const> children = DrawnChildrenOf(node);
        if (children.size() >= kSpreadChildren && spread_ && &into == &whole_) {
            return Spread(node, children, group, drawOffset);
        }
        GatherChildren(into, children.data(), children.data() + children.size(), group, drawOffset);
    }

    // A battle's trees lie all over the heap, and a walk that waited on every node and renderer in turn
    // would spend most of its time waiting: it asks for the nodes of a few children ahead, and for what the
    // next child holds, whose address its node gives once loaded.
    static constexpr std::ptrdiff_t kNodesAhead = 8;

    void GatherChildren(Gathered& into, const Node* const* first, const Node* const* last, const Item& group,
                        Vec2 drawOffset) {
        for (const Node* const* ahead = first; ahead != last && ahead - first < kNodesAhead; ++ahead) {
            LoadAhead(*ahead);
        }
        for (const Node* const* child = first; child != last; ++child) {
            if (last - child > kNodesAhead) {
                LoadAhead(child[kNodesAhead]);
            }
            if (last - child > 1) {
                LoadWhatItHoldsAhead(*child[1]);
            }
            GatherChild(into, **child, group, drawOffset);
        }
    }

    // The lines that the walk reads of a node or a renderer (a node's second holds what working out its
    // world transform reads).
    static void LoadAhead(const void* address) {
        __builtin_prefetch(address);
        __builtin_prefetch(static_cast<const char*>(address) + 64);
    }

    static void LoadWhatItHoldsAhead(const Node& node) {
        if (const Component* sole = node.soleDrawn()) {
            LoadAhead(sole);
        }
        if (node.drawnChildCount() - 1 < Node::kUnknownDrawnChildren - 1) {
            __builtin_prefetch(node.drawnChildren());
        }
    }

    // Most of a battle's nodes are leaves that draw one renderer or nothing: those are taken here, without
    // a walk of their own.
    void GatherChild(Gathered& into, const Node& child, const Item& group, Vec2 drawOffset) {
        if (!child.IsActive()) {
            return;
        }
        if (child.drawnChildCount() == 0) {
            const uint8_t roles = child.drawRoles();
            if (roles == 0) {
                return;
            }
            const Component* sole = child.soleDrawn();
            if (roles == kHasRenderer && sole) {
                if (sole->IsRunning()) {
                    AddItem(into, static_cast<const Renderer&>(*sole), group,
                            drawOffset + child.drawOffset());
                }
                return;
            }
        }
        Gather(into, child, group, drawOffset);
    }

    // The children's trees in shares, side by side, added to the whole in the order of the tree when taken:
    // the same items and stacks as one walk would have found. Each share changes only its own nodes (their
    // transforms, worked out when first asked for, and drawing's notes on them) and reads the node above,
    // whose transform is brought up to date first. Meanwhile the main thread walks on through the rest of
    // the tree, which touches none of their nodes, then takes the shares left.
    [[gnu::noinline]] void Spread(const Node& node, std::span<Node* const> children, const Item& group,
                                  Vec2 drawOffset) {
        TakeShares();
        node.WorldTransform();
        const std::size_t count =
            std::min(children.size() / kLeastChildrenAShare, Workers::Threads() * kSharesAThread);
        // A frame may spread more than one node: each has shares of its own.
        const std::size_t firstShare = sharesUsed_;
        sharesUsed_ += count;
        while (shares_.size() < sharesUsed_) {
            shares_.push_back(std::make_unique<Gathered>());
        }
        EndWholePiece();
        out_ = {firstShare, whole_.stacks.size(), whole_.shown.size(), whole_.toPrepare.size()};
        sharesOut_.emplace(count, [this, children, group, drawOffset, firstShare, count](std::size_t share) {
            Gathered& into = *shares_[firstShare + share];
            into.Clear(kOwnStacks);
            // Only its own children, loading none ahead of another share's, which may be written meanwhile.
            GatherChildren(into, children.data() + children.size() * share / count,
                           children.data() + children.size() * (share + 1) / count, group, drawOffset);
            SortOwn(into);
        });
    }

    // Waits for the shares out, and adds them to the whole between what the whole walk gathered before
    // them and after: the stacks that it made after are numbered on past the shares'. Their items stay
    // where the shares put them, which saves the main thread copying thousands.
    void TakeShares() {
        if (!sharesOut_) {
            return;
        }
        sharesOut_->Join();
        sharesOut_.reset();
        std::size_t added = 0;
        for (std::size_t share = out_.firstShare; share < sharesUsed_; ++share) {
            added += shares_[share]->stacks.size();
        }
        for (Shown& shown : std::span(whole_.shown).subspan(out_.shown)) {
            shown.stack += shown.stack >= out_.stacks ? added : 0;
        }
        std::vector<Stack>& stacks = whole_.stacks;
        std::vector<const Renderer*>& toPrepare = whole_.toPrepare;
        std::size_t stackAt = out_.stacks;
        std::size_t prepareAt = out_.toPrepare;
        for (std::size_t share = out_.firstShare; share < sharesUsed_; ++share) {
            const Gathered& part = *shares_[share];
            pieces_.push_back({&part, 0, part.shown.size(), stackAt});
            stacks.insert(stacks.begin() + static_cast<std::ptrdiff_t>(stackAt), part.stacks.begin(),
                          part.stacks.end());
            stackAt += part.stacks.size();
            toPrepare.insert(toPrepare.begin() + static_cast<std::ptrdiff_t>(prepareAt),
                             part.toPrepare.begin(), part.toPrepare.end());
            prepareAt += part.toPrepare.size();
        }
    }

    // The shown items that the whole walk has gathered since its last piece ended.
    void EndWholePiece() {
        if (whole_.shown.size() > wholePieceStart_) {
            pieces_.push_back({&whole_, wholePieceStart_, whole_.shown.size(), 0});
        }
        wholePieceStart_ = whole_.shown.size();
    }

    // Calls `visit(shown, item, stack)` for every shown item in the order of the tree, with the number of
    // its stack in the whole.
    template <class Visit>
    void ForEachShown(Visit visit) const {
        for (const Piece& piece : pieces_) {
            const Shown* const shown = piece.from->shown.data();
            const Item* const items = piece.from->items.data();
            for (std::size_t index = piece.first; index < piece.last; ++index) {
                const Shown& one = shown[index];
                visit(one, items + one.item,
                      one.stack >= kOwnStacks ? one.stack - kOwnStacks + piece.firstStack : one.stack);
            }
        }
    }

    // Kept out of the walk's common path, which most nodes take. The group is never one of the list's
    // items, which may move as the list grows. What does not show is left before it has an item or a stack.
    [[gnu::noinline]] void AddItem(Gathered& into, const Renderer& renderer, const Item& group,
                                   Vec2 drawOffset) {
        Affine toScreen = worldToScreen_;
        if (!renderer.InWorldSpace()) {
            Affine transform = renderer.node()->WorldTransform();
            transform.origin += drawOffset;
            toScreen = worldToScreen_ * transform;
        }
        if (!Shows(renderer, group, toScreen)) {
            return;
        }
        Item& item =
            Place(into, renderer, group,
                  [&into](std::size_t stack, int order, const Visual& visual, const Paint& over) -> Item& {
                      return into.items.emplace_back(stack, order, visual, over);
                  });
        item.renderer = &renderer;
        item.toScreen = toScreen;
        into.shown.push_back({item.stack, item.order, static_cast<std::uint32_t>(into.items.size() - 1)});
        if (renderer.NeedsPreparing()) {
            into.toPrepare.push_back(&renderer);
        }
    }

    // Whether the item that Place() would make of `renderer` in `group` shows: it is not wholly clear, nor a
    // plain picture wholly off the screen, of which the list would draw nothing. Many are: the scenery round
    // the view, and the monsters walking in from beyond it. One with a rim is drawn to draw the rim. The
    // colours are those that Visual::PaintOver() gives the item.
    bool Shows(const Renderer& renderer, const Item& group, const Affine& toScreen) const {
        if (!(group.paint.tint.a * renderer.color().a > 0)) {
            return false;
        }
        const Rect* within = renderer.DrawnWithin();
        if (!within) {
            return true;
        }
        // A renderer that leaves its group paints over a plain paint, which has no rim.
        const bool inGroup = group.inStack() && !renderer.sortLayer();
        const float rim = renderer.outline().a > 0 ? renderer.outline().a
                          : inGroup                ? group.paint.outline.a
                                                   : 0;
        return !(rim <= 0) || DrawList::BoundsUnder(toScreen, *within).Overlaps(clip_);
    }

    static Item MakeItem(std::size_t stack, int order, const Visual& visual, const Paint& over) {
        return {stack, order, visual, over};
    }

    // The item of `visual` in `group`, in the group's stack or in one of its own, as `make(stack, order,
    // visual, over)` makes it where it stays.
    template <class Make>
    [[gnu::always_inline]] auto Place(Gathered& into, const Visual& visual, const Item& group, Make make)
        -> decltype(make(group.stack, 0, visual, group.paint)) {
        if (group.inStack() && !visual.sortLayer()) {
            return make(group.stack, group.order + visual.order(), visual, group.paint);
        }
        const SortLayer layer = visual.sortLayer().value_or(SortLayer::Units);
        const bool byHeight = layer == SortLayer::Units || layer == SortLayer::Air;
        const float depth = byHeight ? -visual.node()->position().y : 0;
        into.stacks.push_back({layer, visual.order(), std::isnan(depth) ? 0 : depth});
        // What leaves its group still fades with it.
        return make(into.firstStack + into.stacks.size() - 1, 0, visual,
                    Paint(Color::White().WithAlpha(group.paint.tint.a)));
    }

    std::size_t ShownCount() const {
        std::size_t count = 0;
        for (const Piece& piece : pieces_) {
            count += piece.last - piece.first;
        }
        return count;
    }

    // Sorts the items of a stack, in the tree's order, by their order, keeping the tree's order where
    // their orders tie.
    static void SortStackItems(const Item** first, const Item** last) {
        const auto byOrder = [](const Item* a, const Item* b) { return a->order < b->order; };
        if (last - first <= kFewToSortInPlace) {
            SortInPlace(first, last, byOrder);
        } else {
            std::stable_sort(first, last, byOrder);
        }
    }

    // On a share's own thread, once it is gathered: its own stacks' items grouped and sorted as Sort()
    // would, and those stacks' keys sorted, so that the main thread has only to place and merge them. A
    // share's own stacks are numbered on from each other in the whole, and their items lie together
    // there, in this order.
    static void SortOwn(Gathered& share) {
        const std::size_t stacks = share.stacks.size();
        share.ownFirsts.assign(stacks + 1, 0);
        share.inherited = false;
        for (const Shown& shown : share.shown) {
            if (shown.stack >= kOwnStacks) {
                ++share.ownFirsts[shown.stack - kOwnStacks + 1];
            } else {
                share.inherited = true;
            }
        }
        for (std::size_t stack = 0; stack < stacks; ++stack) {
            share.ownFirsts[stack + 1] += share.ownFirsts[stack];
        }
        share.ownItems.resize(share.ownFirsts.back());
        share.ownEnds.assign(share.ownFirsts.begin(), share.ownFirsts.end() - 1);
        share.ownLastOrders.assign(stacks, std::numeric_limits<int>::min());
        // A stack found out of order has its last order held at the highest.
        bool anyUnsorted = false;
        for (const Shown& shown : share.shown) {
            if (shown.stack >= kOwnStacks) {
                const std::size_t stack = shown.stack - kOwnStacks;
                share.ownItems[share.ownEnds[stack]++] = share.items.data() + shown.item;
                if (shown.order < share.ownLastOrders[stack]) {
                    anyUnsorted = true;
                    share.ownLastOrders[stack] = std::numeric_limits<int>::max();
                } else if (share.ownLastOrders[stack] != std::numeric_limits<int>::max()) {
                    share.ownLastOrders[stack] = shown.order;
                }
            }
        }
        share.ownKeys.clear();
        for (std::size_t stack = 0; stack < stacks; ++stack) {
            const std::uint32_t first = share.ownFirsts[stack];
            const std::uint32_t last = share.ownFirsts[stack + 1];
            if (first == last) {
                continue;
            }
            if (anyUnsorted && share.ownLastOrders[stack] == std::numeric_limits<int>::max()) {
                SortStackItems(share.ownItems.data() + first, share.ownItems.data() + last);
            }
            share.ownKeys.push_back(KeyOf(share.stacks[stack], stack));
        }
        std::ranges::sort(share.ownKeys);
    }

    // Sort() for a frame whose crowd was walked in shares, each of which has sorted its own already: the
    // main thread counts and places the items of the whole walk's stacks (and those that shares gathered
    // into stacks they inherited), notes where each share's own stacks' items lie in the share's list,
    // and sorts the whole walk's stacks. The stacks' order is merged from the sorted lists afterwards, in
    // runs on the workers.
    void SortShared() {
        const std::size_t stacks = whole_.stacks.size();
        firsts_.assign(stacks + 1, 0);
        ownedByShare_.assign(stacks, 0);
        itemsApart_ = true;
        apartItems_.resize(stacks);
        for (const Piece& piece : pieces_) {
            const Gathered& from = *piece.from;
            if (&from == &whole_) {
                for (const Shown& shown :
                     std::span(from.shown).subspan(piece.first, piece.last - piece.first)) {
                    ++firsts_[shown.stack + 1];
                }
                continue;
            }
            if (from.inherited) {
                for (const Shown& shown : from.shown) {
                    if (shown.stack < kOwnStacks) {
                        ++firsts_[shown.stack + 1];
                    }
                }
            }
            const std::size_t own = from.stacks.size();
            std::fill_n(ownedByShare_.begin() + static_cast<std::ptrdiff_t>(piece.firstStack), own, 1);
            for (std::size_t stack = 0; stack < own; ++stack) {
                firsts_[piece.firstStack + stack + 1] = from.ownFirsts[stack + 1] - from.ownFirsts[stack];
                apartItems_[piece.firstStack + stack] = from.ownItems.data() + from.ownFirsts[stack];
            }
        }
        stackOrder_.clear();
        for (std::size_t stack = 0; stack < stacks; ++stack) {
            if (firsts_[stack + 1] > 0 && !ownedByShare_[stack]) {
                stackOrder_.push_back(stack);
            }
            firsts_[stack + 1] += firsts_[stack];
        }
        byStack_.resize(firsts_.back());
        ends_.assign(firsts_.begin(), firsts_.end() - 1);
        lastOrders_.assign(stacks, std::numeric_limits<int>::min());
        unsorted_.assign(stacks, 0);
        const auto place = [this](const Shown& shown, const Item* item, std::size_t stack) {
            byStack_[ends_[stack]++] = item;
            unsorted_[stack] |= static_cast<std::uint8_t>(shown.order < lastOrders_[stack]);
            lastOrders_[stack] = shown.order;
        };
        for (const Piece& piece : pieces_) {
            const Gathered& from = *piece.from;
            if (&from == &whole_) {
                for (const Shown& shown :
                     std::span(from.shown).subspan(piece.first, piece.last - piece.first)) {
                    place(shown, from.items.data() + shown.item, shown.stack);
                }
                continue;
            }
            if (from.inherited) {
                for (const Shown& shown : from.shown) {
                    if (shown.stack < kOwnStacks) {
                        place(shown, from.items.data() + shown.item, shown.stack);
                    }
                }
            }
        }
        stackKeys_.clear();
        for (const std::size_t stack : stackOrder_) {
            if (unsorted_[stack]) {
                SortStackItems(byStack_.data() + firsts_[stack], byStack_.data() + firsts_[stack + 1]);
            }
            stackKeys_.push_back(KeyOf(whole_.stacks[stack], stack));
        }
        std::ranges::sort(stackKeys_);
        // The sorted lists, and keys that split them into runs of about as many stacks, taken from every
        // few of each list's.
        keyLists_.clear();
        keyLists_.push_back({stackKeys_.data(), stackKeys_.size(), 0});
        for (const Piece& piece : pieces_) {
            if (piece.from != &whole_) {
                keyLists_.push_back(
                    {piece.from->ownKeys.data(), piece.from->ownKeys.size(), piece.firstStack});
            }
        }
        samples_.clear();
        for (const KeyList& keys : keyLists_) {
            for (std::size_t at = kSampleEvery / 2; at < keys.size; at += kSampleEvery) {
                samples_.push_back(keys.keys[at] + keys.offset);
            }
        }
        std::ranges::sort(samples_);
        const std::size_t runs =
            std::max<std::size_t>(std::min(Workers::Threads() * kRunsAThread, samples_.size()), 1);
        splits_.clear();
        for (std::size_t run = 1; run < runs; ++run) {
            splits_.push_back(samples_[run * samples_.size() / runs]);
        }
    }

    // Of the sorted lists of keys, with the number to add to each key's index.
    struct KeyList {
        const StackKey* keys;
        std::size_t size;
        std::size_t offset;
    };
    // Of every this many keys in a sorted list, one is a sample that may split the runs.
    static constexpr std::size_t kSampleEvery = 8;

    // The stacks of a run of SortShared(), from back to front: those whose keys lie from the split before
    // it to the split after, merged from every sorted list.
    std::span<const std::size_t> MergeRun(std::size_t run, std::vector<StackKey>& keys,
                                          std::vector<std::size_t>& into) const {
        const bool fromFirst = run == 0;
        const bool toLast = run == splits_.size();
        keys.clear();
        for (const KeyList& list : keyLists_) {
            const StackKey offset = list.offset;
            const auto below = [offset](StackKey key, StackKey split) { return key + offset < split; };
            const StackKey* const end = list.keys + list.size;
            const StackKey* const first =
                fromFirst ? list.keys : std::lower_bound(list.keys, end, splits_[run - 1], below);
            const StackKey* const last = toLast ? end : std::lower_bound(first, end, splits_[run], below);
            for (const StackKey* key = first; key != last; ++key) {
                keys.push_back(*key + offset);
            }
        }
        std::ranges::sort(keys);
        into.clear();
        for (const StackKey key : keys) {
            into.push_back(static_cast<std::size_t>(key & 0xFFFFFFFF));
        }
        return into;
    }

    // Stacks go by layer, order and depth, and the items of a stack by their order; the indices keep the
    // tree's order where all else is equal. A battle has thousands of items but far fewer stacks, and the
    // items come grouped by stack in the tree's order already.
    void Sort() {
        itemsApart_ = false;
        firsts_.assign(whole_.stacks.size() + 1, 0);
        ForEachShown([this](const Shown&, const Item*, std::size_t stack) { ++firsts_[stack + 1]; });
        stackOrder_.clear();
        for (std::size_t stack = 0; stack < whole_.stacks.size(); ++stack) {
            if (firsts_[stack + 1] > 0) {
                stackOrder_.push_back(stack);
            }
            firsts_[stack + 1] += firsts_[stack];
        }
        byStack_.resize(firsts_.back());
        ends_.assign(firsts_.begin(), firsts_.end() - 1);
        // Most stacks' items come in their order already: only the others are sorted.
        lastOrders_.assign(whole_.stacks.size(), std::numeric_limits<int>::min());
        unsorted_.assign(whole_.stacks.size(), 0);
        ForEachShown([this](const Shown& shown, const Item* item, std::size_t stack) {
            byStack_[ends_[stack]++] = item;
            unsorted_[stack] |= static_cast<std::uint8_t>(shown.order < lastOrders_[stack]);
            lastOrders_[stack] = shown.order;
        });
        // Each stack's items are in the tree's order, which a sort that keeps the order of equals keeps
        // where their orders tie.
        for (const std::size_t stack : stackOrder_) {
            if (unsorted_[stack]) {
                SortStackItems(byStack_.data() + firsts_[stack], byStack_.data() + firsts_[stack + 1]);
            }
        }
        stackKeys_.clear();
        for (const std::size_t stack : stackOrder_) {
            stackKeys_.push_back(KeyOf(whole_.stacks[stack], stack));
        }
        std::ranges::sort(stackKeys_);
        for (std::size_t i = 0; i < stackKeys_.size(); ++i) {
            stackOrder_[i] = static_cast<std::size_t>(stackKeys_[i] & 0xFFFFFFFF);
        }
    }

    // Most stacks are a figure's few parts: sorted by insertion, which keeps the order of equals and needs
    // no room of its own.
    static constexpr std::ptrdiff_t kFewToSortInPlace = 32;

    template <class Iterator, class Less>
    static void SortInPlace(Iterator first, Iterator last, Less less) {
        for (Iterator next = first; next != last; ++next) {
            const auto moved = *next;
            Iterator at = next;
            for (; at != first && less(moved, *(at - 1)); --at) {
                *at = *(at - 1);
            }
            *at = moved;
        }
    }

    // A stack's layer, order, depth and index, as one number that sorts the same way.
    static StackKey KeyOf(const Stack& stack, std::size_t index) {
        const auto layer = static_cast<std::uint64_t>(stack.layer);
        const std::uint64_t order = static_cast<std::uint32_t>(stack.order) ^ 0x80000000u;
        // Adding zero makes -0 the same as 0, as a comparison of floats has it.
        const auto bits = std::bit_cast<std::uint32_t>(stack.depth + 0.0f);
        const std::uint64_t depth = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
        return StackKey{layer << 32 | order} << 64 | (depth << 32 | index);
    }

    void DrawStacks(DrawList& list, std::span<const std::size_t> stacks) const {
        for (const std::size_t stack : stacks) {
            DrawStack(list, StackItems(stack));
        }
    }

    std::span<const Item* const> StackItems(std::size_t stack) const {
        const std::size_t count = firsts_[stack + 1] - firsts_[stack];
        if (itemsApart_ && ownedByShare_[stack]) {
            return {apartItems_[stack], count};
        }
        return {byStack_.data() + firsts_[stack], count};
    }

    // Below this many items a frame is drawn on one thread: the walk has just brought the items and their
    // renderers into the main thread's cache, and a worker draws each about twice as slowly, so that the
    // runs save less than they cost, as battles of 100 and 300 monsters show. Many runs for each thread, as
    // shares above.
    static constexpr std::size_t kLeastItemsToSpread = 4096;
    static constexpr std::size_t kRunsAThread = 8;

    // The stacks in runs, every run drawn into a part of the list of its own on the workers, and the parts
    // added to the list in their order. The atlas packs nothing meanwhile: a run that needs a picture not
    // yet packed, or whose drawing fails, is drawn again here in its turn. `merging` says that the runs
    // are those of SortShared(), between its splits, each merged on the thread that draws it; otherwise
    // they are parts of stackOrder_ of about as many items each.
    [[gnu::noinline]] void DrawInRuns(DrawList& list, bool merging) {
        if (merging) {
            runStarts_.assign(splits_.size() + 2, 0);
        } else {
            const std::size_t runs = Workers::Threads() * kRunsAThread;
            runStarts_.assign(1, 0);
            std::size_t items = 0;
            for (std::size_t at = 0; at < stackOrder_.size(); ++at) {
                items += StackItems(stackOrder_[at]).size();
                if (items * runs >= byStack_.size() * runStarts_.size() && runStarts_.size() < runs) {
                    runStarts_.push_back(at + 1);
                }
            }
            if (runStarts_.back() != stackOrder_.size()) {
                runStarts_.push_back(stackOrder_.size());
            }
        }
        const std::size_t count = runStarts_.size() - 1;
        while (runStacks_.size() < count) {
            runStacks_.emplace_back();
        }
        const auto stacksOf = [this, merging](std::size_t run) -> std::span<const std::size_t> {
            if (merging) {
                RunStacks& of = runStacks_[run];
                return MergeRun(run, of.keys, of.stacks);
            }
            return std::span(stackOrder_).subspan(runStarts_[run], runStarts_[run + 1] - runStarts_[run]);
        };
        if (parts_.size() < count || (!parts_.empty() && &parts_.front()->atlas() != &list.atlas())) {
            parts_.clear();
            for (std::size_t run = 0; run < count; ++run) {
                parts_.push_back(std::make_unique<DrawList>(list.atlas()));
            }
            partsStart_ = std::make_unique<DrawList>(list.atlas());
            overStart_ = std::make_unique<DrawList>(list.atlas());
            overPart_ = std::make_unique<DrawList>(list.atlas());
        }
        // The parts begin where the list stands now, which changes as parts are added to it.
        partsStart_->BeginPart(list);
        // What is drawn over the world begins where the list stands after it.
        const bool withOver = over_ != nullptr && *over_;
        if (withOver) {
            overStart_->BeginPart(list);
            overStart_->SetTransform({});
            overStart_->SetRestScale(1);
        }
        drawn_.assign(count, 0);
        placements_.resize(count);
        runsEnded_.store(0, std::memory_order_relaxed);
        placed_.store(kNotPlaced, std::memory_order_relaxed);
        placingFailure_ = nullptr;
        // The atlas is its own again however the runs end.
        struct Sharing {
            Atlas& atlas;
            explicit Sharing(Atlas& shared) : atlas(shared) { atlas.SetShared(true); }
            ~Sharing() { atlas.SetShared(false); }
            Sharing(const Sharing&) = delete;
            Sharing& operator=(const Sharing&) = delete;
        };
        std::optional<Sharing> sharing(std::in_place, list.atlas());
        // The first `count` parts draw the runs; the thread that ends the last places them all in the list,
        // and the other `count` copy each run's part into its place meanwhile. Those come after every run
        // has been handed out: each waits only for runs that are being drawn.
        Workers::Started drawing(2 * count, [&](std::size_t part) {
            if (part >= count) {
                return FillPlaced(list, part - count);
            }
            const std::size_t run = part;
            DrawList& into = *parts_[run];
            into.BeginPart(*partsStart_);
            Atlas::TakeMissed();
            try {
                for (const std::size_t stack : stacksOf(run)) {
                    DrawStack(into, StackItems(stack), false);
                }
                drawn_[run] = static_cast<std::uint8_t>(!Atlas::TakeMissed());
            } catch (...) {
                Atlas::TakeMissed();
            }
            if (runsEnded_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
                PlaceRuns(list, count);
            }
        });
        // What is drawn over the world is drawn here first, while the workers draw the runs: it is the
        // game's own code, which runs on this thread alone. It is added after them all.
        if (withOver) {
            overPart_->BeginPart(*overStart_);
            Atlas::TakeMissed();
            try {
                (*over_)(*overPart_);
                overDrawn_ = !Atlas::TakeMissed();
            } catch (...) {
                Atlas::TakeMissed();
            }
        }
        drawing.Join();
        sharing.reset();
        if (placingFailure_) {
            std::rethrow_exception(std::exchange(placingFailure_, nullptr));
        }
        if (placed_.load(std::memory_order_relaxed) == kPlaced) {
            return;
        }
        // A run that must be drawn again, which waits for the atlas: the parts are added here, in turn.
        for (std::size_t run = 0; run < count; ++run) {
            if (drawn_[run]) {
                list.Append(*parts_[run]);
            } else {
                DrawStacks(list, stacksOf(run));
            }
        }
    }

    // Once every run has ended, on the thread that ended the last: when all were drawn wholly, their parts
    // are placed in the list in their order, to be copied there by FillPlaced(); otherwise the main thread
    // adds them once the workers are done.
    void PlaceRuns(DrawList& list, std::size_t count) {
        int placed = kLeftToAdd;
        try {
            if (std::all_of(drawn_.begin(), drawn_.end(), [](std::uint8_t drawn) { return drawn != 0; })) {
                firstFilled_ = 0;
                for (std::size_t run = 0; run < count; ++run) {
                    const DrawList& part = *parts_[run];
                    // Such a part drops all placed before it.
                    firstFilled_ = part.hidesAll() ? run : firstFilled_;
                    placements_[run] = list.Place(part);
                }
                placed = kPlaced;
            }
        } catch (...) {
            placingFailure_ = std::current_exception();
            placed = kFailed;
        }
        placed_.store(placed, std::memory_order_release);
    }

    // Copies a run's part into the list once all are placed.
    void FillPlaced(DrawList& list, std::size_t run) const {
        int placed = placed_.load(std::memory_order_acquire);
        for (; placed == kNotPlaced; placed = placed_.load(std::memory_order_acquire)) {
            Workers::Pause();
        }
        if (placed == kPlaced && run >= firstFilled_) {
            list.Fill(*parts_[run], placements_[run]);
        }
    }

    // `guarded` says that a renderer that fails is reported and the others drawn; without, it throws.
    void DrawStack(DrawList& list, std::span<const Item* const> items, bool guarded = true) const {
        for (const Item* const rimmed : items) {
            // Few items have a rim: the others' is not read beyond its alpha.
            if (rimmed->paint.outline.a > 0) {
                DrawRim(list, *rimmed);
            }
        }
        for (const Item* const drawn : items) {
            const Item& item = *drawn;
            list.SetTransform(item.toScreen);
            if (guarded) {
                Guarded("drawing", [&] { item.renderer->Draw(list, item.paint); });
            } else {
                item.renderer->Draw(list, item.paint);
            }
        }
    }

    [[gnu::noinline]] static void DrawRim(DrawList& list, const Item& item) {
        const Color rim = item.paint.outline;
        list.SetTransform(item.toScreen);
        item.renderer->DrawOutline(list, rim.WithAlpha(rim.a * item.paint.tint.a));
    }

    Affine worldToScreen_;
    Rect clip_;
    // Whether the walk spreads over the workers.
    bool spread_ = false;
    Gathered whole_;
    // Those of the frame's shares in use first; each keeps its place as more are added.
    std::vector<std::unique_ptr<Gathered>> shares_;
    std::size_t sharesUsed_ = 0;
    // The shares on the workers, and where the whole walk was when they were handed out.
    std::optional<Workers::Started> sharesOut_;
    struct Out {
        std::size_t firstShare = 0;
        std::size_t stacks = 0;
        std::size_t shown = 0;
        std::size_t toPrepare = 0;
    } out_;
    // The shown items in the tree's order: parts of the whole walk's list between those of the shares.
    struct Piece {
        const Gathered* from;
        // Of its list of shown items.
        std::size_t first;
        std::size_t last;
        // The whole's number of the piece's first own stack (a share's, numbered from kOwnStacks).
        std::size_t firstStack;
    };
    std::vector<Piece> pieces_;
    std::size_t wholePieceStart_ = 0;
    // The shown items, grouped by stack: those of stack s begin at firsts_[s].
    std::vector<const Item*> byStack_;
    std::vector<std::size_t> firsts_;
    std::vector<std::size_t> ends_;
    // Each stack's last order met, and whether an item came after one of a higher order.
    std::vector<int> lastOrders_;
    std::vector<std::uint8_t> unsorted_;
    // The stacks that have shown items, from back to front (in SortShared(), only the whole walk's).
    std::vector<std::size_t> stackOrder_;
    std::vector<StackKey> stackKeys_;
    // Whether each stack is one of a share's own, which SortShared() finds sorted.
    std::vector<std::uint8_t> ownedByShare_;
    // In SortShared(), where the items of each share's own stack lie: in its share's own list, which the
    // main thread need not copy. Their room in byStack_ stays unused.
    bool itemsApart_ = false;
    std::vector<const Item* const*> apartItems_;
    // SortShared()'s sorted lists, a few keys of each, sorted, and the keys at which its runs begin.
    std::vector<KeyList> keyLists_;
    std::vector<StackKey> samples_;
    std::vector<StackKey> splits_;
    // Each run's merged keys and stacks, kept over frames for their room.
    struct RunStacks {
        std::vector<StackKey> keys;
        std::vector<std::size_t> stacks;
    };
    std::vector<RunStacks> runStacks_;
    // Where each run begins in stackOrder_, and where the last ends.
    std::vector<std::size_t> runStarts_;
    std::vector<std::unique_ptr<DrawList>> parts_;
    // The list as the parts begin.
    std::unique_ptr<DrawList> partsStart_;
    // What DrawWorld draws over the world, where it begins, and whether it was drawn wholly beside the runs.
    const std::function<void(DrawList&)>* over_ = nullptr;
    std::unique_ptr<DrawList> overStart_;
    std::unique_ptr<DrawList> overPart_;
    bool overDrawn_ = false;
    // Whether each run's part holds its whole drawing, how many runs have ended, whether and how their parts
    // are placed in the list, where, and from which run they are copied (those before one that hides all
    // before it are dropped).
    std::vector<std::uint8_t> drawn_;
    std::atomic<std::size_t> runsEnded_{0};
    static constexpr int kNotPlaced = 0;
    static constexpr int kPlaced = 1;
    static constexpr int kLeftToAdd = 2;
    static constexpr int kFailed = 3;
    std::atomic<int> placed_{kNotPlaced};
    std::exception_ptr placingFailure_;
    std::vector<DrawList::Placement> placements_;
    std::size_t firstFilled_ = 0;
};

}  // namespace

void DrawWorld(DrawList& list) {
    DrawWorld(list, {});
}

bool DrawWorld(DrawList& list, const std::function<void(DrawList&)>& over) {
    const Camera* camera = Camera::Main();
    if (!camera) {
        return false;
    }
    static RenderQueue queue;
    const Affine view = camera->WorldToScreen();
    list.SetRestScale(view.xAxis.x);
    queue.Draw(list, *World::Root(), view, true, &over);
    list.SetTransform({});
    list.SetRestScale(1);
    if (const DrawList* drawn = queue.overPart()) {
        list.Append(*drawn);
        return true;
    }
    return false;
}

void DrawRenderers(DrawList& list, const Node& root) {
    const Affine rootToScreen = list.transform();
    RenderQueue().Draw(list, root, rootToScreen * root.DrawTransform().Inverse(), false);
    list.SetTransform(rootToScreen);
}

}  // namespace engine
