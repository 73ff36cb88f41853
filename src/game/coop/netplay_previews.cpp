/*
 * Shows one player's hero, monsters and dragged tower as faint figures on the partner's field. The
 * owner's side only sends: MoveTo filters small moves and sets the place and the facing. On the
 * other side Accept checks each property, a new type rebuilds the figure through MakeFigure, and
 * any other change places it again and ends in Follow. No figure is made until a parent node is
 * set, so that has to happen before Spawned can have an effect.
 */
#include "game/coop/netplay_previews.h"

#include <cmath>

#include "engine/render/visual.h"
#include "engine/scene/node.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/catalogue/unit_helper.h"
#include "game/coop/netplay_data.h"
#include "game/foundation/chart.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_units.h"
#include "game/player/fields.h"
#include "game/towers/tower.h"
#include "game/towers/tower_units.h"

namespace game {
namespace {

constexpr float kHeroAlpha = 0.5f;
constexpr float kTowerAlpha = 0.5f;
constexpr float kMonsterAlpha = 0.08f;
// Closer than this, a move is not worth sending.
constexpr float kStill = 0.01f;

Handle<Node> figureParent;

template <class T>
void Register(const char* kind) {
    MatchMaking::RegisterKind(kind, [](int owner, int id) { return std::make_unique<T>(owner, id); });
}

// Runs during static initialisation, so the session can create the three kinds by name when the
// partner spawns one.
const bool registered = [] {
    Register<NetplayHeroPreview>(NetplayHeroPreview::kKind);
    Register<NetplayMonPreview>(NetplayMonPreview::kKind);
    Register<NetplayTowerPreview>(NetplayTowerPreview::kKind);
    return true;
}();

bool IsPlace(const nlohmann::json& value) {
    // A place exactly at kFieldReach is already refused.
    return value.is_number() && std::isfinite(value.get<double>()) &&
           std::abs(value.get<double>()) < netplay::kFieldReach;
}

}  // namespace

namespace netplay {

Node* FigureParent() {
    return figureParent;
}

void SetFigureParent(Node* parent) {
    figureParent = parent;
}

}  // namespace netplay

NetplayPreview::NetplayPreview(const std::string& kind, int owner, int id, float alpha)
    : NetObject(kind, owner, id), alpha_(alpha) {}

NetplayPreview::~NetplayPreview() {
    // The figure is a node of the scene, not a part of this object, so it has to be destroyed
    // along with it.
    if (figure_) {
        figure_->Destroy();
    }
}

// Only what a figure can be: a type of the right kind, and a place on a field.
bool NetplayPreview::Accept(const std::string& key, const nlohmann::json& value) {
    if (key == "x" || key == "y") {
        return IsPlace(value);
    }
    if (key == "sx") {
        // Place multiplies the width by this number, so any other value would resize the figure
        // instead of turning it.
        return value.is_number() && (value.get<double>() == 1 || value.get<double>() == -1);
    }
    if (key != "t") {
        return false;
    }
    // "t" has two forms: a hero's is a JSON text that also carries the skin, while a tower's or a
    // monster's is a plain type number.
    if (kind() == NetplayHeroPreview::kKind) {
        if (!value.is_string()) {
            return false;
        }
        try {
            const auto hero = FromJson<NetplayPlayerInfo::Hero>(value.get<std::string>());
            return UnitHelper::IsHero(hero.t);
        } catch (const std::exception&) {
            return false;
        }
    }
    if (!value.is_number_integer()) {
        return false;
    }
    const UnitType type{value.get<int>()};
    return kind() == NetplayTowerPreview::kKind ? UnitHelper::IsTower(type)
                                                : ChartManager::IsIDExist(Chart::Chart_Mon, type);
}

void NetplayPreview::Changed(const std::string& key) {
    if (IsMine()) {
        return;
    }
    if (key == "t") {
        Rebuild();
    } else {
        Place();
    }
}

void NetplayPreview::Spawned() {
    // May be called again for the same object: PvPManager does so for figures that came before its
    // scene had set the parent.
    if (!IsMine() && props().contains("t")) {
        Rebuild();
    }
}

void NetplayPreview::MoveTo(Vec2 position, float scaleX) {
    // The partner would refuse a place off the field, such as where a tower waits before the finger takes it.
    if (!netplay::IsOnField(position)) {
        return;
    }
    // Measured from the last place sent, not from the last call, so slow moves add up: of three
    // steps of 0.004, the third is 0.012 away and goes out. A turn on the spot is sent too. The
    // first place always is, as sent_ starts far off any field.
    if (std::abs(position.x - sent_.x) < kStill && std::abs(position.y - sent_.y) < kStill &&
        scaleX == sentScale_) {
        return;
    }
    sent_ = position;
    sentScale_ = scaleX;
    Set({{"x", position.x}, {"y", position.y}, {"sx", scaleX}});
}

void NetplayPreview::Rebuild() {
    if (figure_) {
        figure_->Destroy();
    }
    // Cleared before the early returns, so that without a parent or a picture Place finds no
    // figure and does nothing.
    figure_ = nullptr;
    Node* parent = netplay::FigureParent();
    if (parent == nullptr) {
        return;
    }
    Node* made = MakeFigure(parent);
    if (made == nullptr) {
        return;
    }
    for (Visual* visual : made->AllInChildren<Visual>()) {
        visual->SetAlpha(alpha_);
    }
    // Stored before Place, which works on figure_ and, through Follow, on figure().
    figure_ = made;
    Place();
}

void NetplayPreview::Place() {
    if (!figure_) {
        return;
    }
    const auto number = [&](const char* key, float otherwise) {
        const auto found = props().find(key);
        return found != props().end() && found->is_number() ? found->get<float>() : otherwise;
    };
    // Off the field until the owner sends where it stands.
    figure_->SetPosition({number("x", 1000), number("y", 0)});
    // The sign is removed before the new one is applied, so repeated calls do not flip the figure:
    // a width of -2 with "sx" at -1 stays -2.
    const Vec2 scale = figure_->localScale();
    figure_->SetLocalScale({std::abs(scale.x) * number("sx", 1), scale.y});
    // Last, because a monster's Follow reads the position set above and replaces the scale.
    Follow();
}

NetplayHeroPreview::NetplayHeroPreview(int owner, int id) : NetplayPreview(kKind, owner, id, kHeroAlpha) {}

Node* NetplayHeroPreview::MakeFigure(Node* parent) {
    const auto hero = FromJson<NetplayPlayerInfo::Hero>(Text("t"));
    return HeroUnits::InstantiateHero(hero.t, parent, hero.s)->SetLobby();
}

NetplayMonPreview::NetplayMonPreview(int owner, int id) : NetplayPreview(kKind, owner, id, kMonsterAlpha) {}

Node* NetplayMonPreview::MakeFigure(Node* parent) {
    Node* picture = MonsterManager::Instantiate(UnitType{Int("t")}, parent)->SetLobby();
    // Rounded to a whole number: 1.3 becomes 1, and 0.4 becomes 0, which is raised to 1 below
    // because a scale of 0 would leave nothing to see.
    fScale = std::nearbyint(std::abs(picture->localScale().x));
    if (fScale == 0) {
        fScale = 1;
    }
    CurrentX = picture->position().x;
    return picture;
}

// It faces left while it stands, and turns as it moves.
void NetplayMonPreview::Follow() {
    Node* picture = figure();
    // The old place has to be saved before it is overwritten. The scale set below replaces the one
    // from Place in both directions, so "sx" has no effect on a monster.
    PreviousX = CurrentX;
    CurrentX = picture->position().x;
    picture->SetLocalScale({CurrentX - PreviousX <= 0 ? -fScale : fScale, fScale});
}

NetplayTowerPreview::NetplayTowerPreview(int owner, int id) : NetplayPreview(kKind, owner, id, kTowerAlpha) {}

Node* NetplayTowerPreview::MakeFigure(Node* parent) {
    return TowerUnits::InstantiateTower(UnitType{Int("t")}, parent)->SetLobby();
}

}  // namespace game
