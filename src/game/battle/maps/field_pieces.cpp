#include "game/battle/maps/field_pieces.h"

#include "engine/core/random.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/templates.h"

// The parts that map templates are put together from.

namespace game {

void ObstructionLayout::Load(const Element& element) {
    points = element.Points("points");
    kind = element.Enum("kind", kind);
}

namespace {

// A copy of the template `of` at each of its points.
class Copies : public Component {
public:
    void Load(const Element& element) override {
        original = element.String("of");
        points = element.Points("points");
    }

    void OnCreate() override {
        for (const Vec2 point : points) {
            Instantiate(original, node(), node()->position() + point);
        }
    }

private:
    std::string original;
    std::vector<Vec2> points;
};

// The ground that can be walked on, centred on its node: fenced in, and open to the monsters' navigation.
class Arena : public Component {
public:
    void Load(const Element& element) override { size = element.Vector("size"); }

    static constexpr float kThickness = 2;

    Rect Area() const { return Rect::Around(node()->position(), size); }

    void OnCreate() override;

private:
    // The second layer keeps a jostling crowd from squeezing round the outside of a tower.
    void AddFence(Vec2 centre, Vec2 extent) {
        for (const char* layer : {"Tile_Wall", "NavObstacle"}) {
            Node* fence = Node::Create("Fence", node());
            fence->SetLayer(Layer::Named(layer));
            fence->SetLocalPosition(centre);
            fence->Add<BoxCollider>()->SetSize(extent);
        }
    }

    Vec2 size;
};

Handle<Arena> ground;

void Arena::OnCreate() {
    ground = this;
    node()->Add<NavSurface>()->SetArea(Area());
    for (const float side : {-0.5f, 0.5f}) {
        AddFence({side * (size.x + kThickness), 0}, {kThickness, size.y + 2 * kThickness});
        AddFence({0, side * (size.y + kThickness)}, {size.x, kThickness});
    }
}

// Dresses a clearing, centred on its node: small marks on its floor, a close hedge of scenery round it, and
// thinner scenery beyond that as far as any screen can see. It always looks the same.
class Scenery : public Component {
public:
    void Load(const Element& element) override {
        half = element.Vector("size") / 2;
        tall = element.Words("tall");
        low = element.Words("low");
        decals = element.Words("decals");
    }

    void OnCreate() override {
        ScatterDecals();
        PlantHedge();
        PlantWilds();
    }

private:
    static constexpr float kAreaPerDecal = 10;
    static constexpr float kHedgeSpacing = 1.7f;
    static constexpr float kWildSpacing = 3.1f;
    static constexpr Vec2 kWildReach{14, 24};

    void ScatterDecals() {
        for (float covered = 0; covered < 4 * half.x * half.y; covered += kAreaPerDecal) {
            const float x = random.Range(0.6f - half.x, half.x - 0.6f);
            const float y = random.Range(0.6f - half.y, half.y - 0.6f);
            Place(decals, {x, y}, 0.7f, 0.95f)->SetSortLayer(SortLayer::Floor);
        }
    }

    void PlantHedge() {
        for (float y = -half.y; y < half.y; y += kHedgeSpacing) {
            for (const float side : {-1.0f, 1.0f}) {
                Plant(tall, {side * (half.x + random.Range(1.0f, 1.4f)), y});
            }
        }
        for (float x = -half.x - 1; x < half.x + 2; x += kHedgeSpacing) {
            Plant(tall, {x, half.y + random.Range(0.1f, 0.5f)});
            // In front it stands far enough away to hide nothing.
            Plant(low, {x, -half.y - random.Range(2.0f, 2.4f)});
        }
    }

    void PlantWilds() {
        const Vec2 reach = half + kWildReach;
        const Rect hedged{-half - Vec2{2.6f, 3.6f}, half + Vec2{2.6f, 1.6f}};
        for (float y = -reach.y; y < reach.y; y += kWildSpacing) {
            for (float x = -reach.x; x < reach.x; x += kWildSpacing) {
                const Vec2 point = Vec2{x, y} + random.InsideUnitCircle();
                if (!hedged.Contains(point)) {
                    Plant(random.Range(0, 4) == 0 ? low : tall, point);
                }
            }
        }
    }

    void Plant(const std::vector<std::string>& sprites, Vec2 foot) {
        // Scenery is drawn standing a little above the lower edge of its square.
        Place(sprites, foot, 2.5f, 3.1f)->SetPivot({0.5f, 0.09f});
    }

    SpriteRenderer* Place(const std::vector<std::string>& sprites, Vec2 point, float smallest,
                          float largest) {
        const std::string& sprite = sprites.at(random.Range(0, static_cast<int>(sprites.size())));
        Node* piece = Node::Create(sprite, node());
        piece->SetLocalPosition(point);
        auto* renderer = piece->Add<SpriteRenderer>();
        renderer->SetSprite(sprite);
        renderer->SetSize(random.Range(smallest, largest));
        return renderer;
    }

    Vec2 half;
    std::vector<std::string> tall;
    std::vector<std::string> low;
    std::vector<std::string> decals;
    Random random{1};
};

}  // namespace

std::optional<Rect> WalkableGround() {
    if (ground) {
        return ground->Area();
    }
    return std::nullopt;
}

Vec2 OntoWalkableGround(Vec2 point) {
    if (!ground) {
        return point;
    }
    const Rect area = ground->Area();
    // The fence, and as far again beyond it, where whatever was pressed through it is pushed out to.
    const Vec2 reach{2 * Arena::kThickness, 2 * Arena::kThickness};
    const Rect fenced{area.min - reach, area.max + reach};
    if (!fenced.Contains(point)) {
        return point;
    }
    return {std::clamp(point.x, area.min.x, area.max.x), std::clamp(point.y, area.min.y, area.max.y)};
}

REGISTER_COMPONENT(ObstructionLayout);
REGISTER_COMPONENT(Copies);
REGISTER_COMPONENT(Arena);
REGISTER_COMPONENT(Scenery);

}  // namespace game
