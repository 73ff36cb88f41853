/*
 * Takes a pickup from its appearance to its collector. Show pops it up with its collider off, the
 * first touch switches the collider off again and calls Eat, and Eat starts the flight that ends
 * in BroadCast and Hide. Loot departs from this in two ways: it is booked with GameManager as soon
 * as its contents are known, and Eat chooses the destination itself. Items and pets draw their
 * contents in Show, a relic receives them through SetParams, and an EventDropItem is filled from
 * outside by SetUi.
 */
#include "game/battle/objects/drops.h"

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/time.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/objects/drop_rules.h"
#include "game/battle/objects/map_obj_params.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/display/item_display.h"
#include "game/display/pet_display.h"
#include "game/display/relics_display.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"

namespace game {

void MapObj_Drop::Load(const Element& element) {
    _collider2D = node()->Get<Collider>();
}

void MapObj_Drop::Show(MapObjType type) {
    // Off before the object becomes active, and on again only when the pop-up has ended, so
    // nothing can collect it while it is still growing.
    _collider2D->SetEnabled(false);
    MapObj::Show(type);
    ShowScale([this] { _collider2D->SetEnabled(true); });
}

void MapObj_Drop::Hide() {
    MapObj::Hide();
    Sound_Manager::Play_Sound("Exp");
}

void MapObj_Drop::OnContactEnter(Collider* other) {
    // Two collectors may touch it in the same step.
    if (_collider2D->IsRunning()) {
        _collider2D->SetEnabled(false);
        Eat(other->node());
    }
}

void MapObj_Drop::Eat(Node* tr) {
    // Flies on the scaled clock, so a pause holds it in the air, unlike loot.
    Fly(tr, false);
}

void MapObj_Exp::Show(MapObjType type) {
    MapObj_Drop::Show(type);
    createTime = Time::Now(Clock::Unscaled);
}

void MapObj_Gold::Load(const Element& element) {
    MapObj_Drop::Load(element);
    spr = node()->Find<SpriteRenderer>("icon");
}

void MapObj_Gold::SetEtc(int64_t amount) {
    MapObj_Drop::SetEtc(amount);
    // An amount of 99 still shows Coin_2, and 100 is the first to show Coin_3.
    spr->SetSprite(amount >= 100 ? "Coin_3" : "Coin_2");
}

void LootDrop::Load(const Element& element) {
    MapObj_Drop::Load(element);
    icon = node()->Find<SpriteRenderer>("icon");
    for (SpriteRenderer* light : node()->Find("ef")->AllInChildren<SpriteRenderer>()) {
        ef.push_back(light);
    }
}

void LootDrop::Eat(Node* tr) {
    // Ignores whoever touched it. While a tombstone stands, the loot flies there instead of to the
    // hero.
    Fly(Tombstone::_trTomb ? Tombstone::_trTomb.Get() : HeroManager::GetHero()->node(), true);
}

void LootDrop::Tint(Color colour) {
    // At full brightness: the duller grades would look like a stain, not a glow.
    const float brightest = std::max({colour.r, colour.g, colour.b, 0.01f});
    // Divides by the strongest channel, which keeps the hue: (0.5, 0.25, 0) becomes (1, 0.5, 0).
    // The floor of 0.01 avoids dividing by zero for black. The alpha comes from the first light,
    // so Load must have found at least one under "ef".
    const Color glow{colour.r / brightest, colour.g / brightest, colour.b / brightest, ef.front()->color().a};
    for (const Handle<SpriteRenderer>& light : ef) {
        light->SetColor(glow);
    }
}

void EventDropItem::SetUi(ItemType itemType, ItemGrade itemGrade) {
    _itemType = itemType;
    _itemGrade = itemGrade;
    // The draw may yield nothing. The drop then vanishes at once and is not booked.
    if (itemType == ItemType::None) {
        Hide();
        return;
    }
    icon->SetSprite(ItemDisplay::GetItemIcon(itemType));
    Tint(ItemDisplay::GetGradeColor(itemGrade));
    // The only place where the item is booked; BroadCast merely reports its arrival, and booking
    // there too would count it twice.
    GameManager::AddDrop(itemType, itemGrade);
}

void EventDropItem::BroadCast() {
    EventManager::Invoke_Event<UEventType::EatMapObj>(*this, ToInt(_itemType), ToInt(_itemGrade));
}

namespace {

// An item that a monster left, which is drawn from the map's drops as it appears.
class DropItem : public EventDropItem {
public:
    void Show(MapObjType type) override {
        // Must come first: SetUi may call Hide, which has to follow the activation and the
        // InstantiateMapObj event, not precede them.
        EventDropItem::Show(type);
        // The grade is drawn before the item, because the item is picked from those of that grade.
        const ItemGrade grade = ItemHelper::GetMapRandGrade(GameManager::MapID(), GameManager::Stage());
        SetUi(ItemHelper::GetMapRandDrop(GameManager::MapID(), grade, DropRules::GetItemSort()), grade);
    }
};

class DropPet : public LootDrop {
public:
    void Show(MapObjType type) override {
        LootDrop::Show(type);
        _grade = PetHelper::GetMapRandGrade(GameManager::MapID(), GameManager::Stage());
        _type = PetHelper::GetMapRandDrop(GameManager::MapID(), _grade);
        // As with items, an empty draw hides the drop before anything is booked.
        if (_type == UnitType::None) {
            Hide();
            return;
        }
        icon->SetSprite(PetDisplay::GetIcon(_type));
        Tint(PetDisplay::GetGradeColor(_grade));
        GameManager::AddDrop(_type, _grade);
    }

private:
    void BroadCast() override {
        EventManager::Invoke_Event<UEventType::EatMapObj>(*this, ToInt(_type), ToInt(_grade));
    }

    UnitType _type{};
    PetGrade _grade{};
};

// A relic, which its summoner has drawn.
class DropRelics : public LootDrop {
public:
    void Load(const Element& element) override {
        LootDrop::Load(element);
        rune = node()->Find<SpriteRenderer>("rune");
    }

    void SetParams(const MapObjParams* parameters) override {
        if (!parameters || !parameters->relics) {
            // Hidden before the failure is raised, so that no blank relic stays on the field.
            // LeaveDrops lists this drop only when it has a relic to pass along.
            Hide();
            Fail("A relic was dropped without saying which");
        }
        const RelicsData::Relics& relics = *parameters->relics;
        icon->SetSprite(RelicsDisplay::GetRelicsSprite(relics.t, relics.p));
        rune->SetSprite(RelicsDisplay::GetRuneSprite(relics.r, relics.g));
        Tint(RelicsDisplay::GetGradeColor(relics.g));
        GameManager::AddDrop(relics);
    }

private:
    Handle<SpriteRenderer> rune;
};

// The event's token, which bosses drop.
class Event200 : public MapObj_Drop {
public:
    void Show(MapObjType type) override {
        MapObj_Drop::Show(type);
        // Granted on appearance, so the reward does not depend on the token being picked up.
        GameManager::AddReward(RewardType::Event200);
    }
};

}  // namespace

REGISTER_COMPONENT(MapObj_Drop);
REGISTER_COMPONENT(MapObj_Exp);
REGISTER_COMPONENT(MapObj_Gold);
REGISTER_COMPONENT(EventDropItem);
REGISTER_COMPONENT(DropItem);
REGISTER_COMPONENT(DropPet);
REGISTER_COMPONENT(DropRelics);
REGISTER_COMPONENT(Event200);

}  // namespace game
