#pragma once

#include "game/battle/objects/map_obj.h"

#include <cstdint>
#include <vector>

namespace engine {
class SpriteRenderer;
}

namespace game {

enum class ItemGrade;
enum class ItemType;
enum class PetGrade;
enum class UnitType;

// Anything that can be picked up. It pops up, waits to be touched, and flies to its collector.
class MapObj_Drop : public MapObj {
public:
    void Load(const Element& element) override;
    void Show(MapObjType type) override;
    void Hide() override;
    void OnContactEnter(Collider* other) override;

    // A coin's amount of gold.
    virtual void SetEtc(int64_t value) { etc = value; }
    int64_t GetEtc() const { return etc; }

protected:
    virtual void Eat(Node* tr);

private:
    Handle<Collider> _collider2D;
    int64_t etc = 0;
};

// An experience orb. It remembers when it appeared, so that the field clears orbs nobody collects.
class MapObj_Exp : public MapObj_Drop {
public:
    void Show(MapObjType type) override;

    double createTime = 0;  // on the unscaled clock
};

// A coin: a bigger picture for a bigger amount.
class MapObj_Gold : public MapObj_Drop {
public:
    void Load(const Element& element) override;
    void SetEtc(int64_t amount) override;

private:
    Handle<SpriteRenderer> spr;
};

// A drop that glows in its grade's colour. It is the player's from the moment it appears, and flies to the
// hero whoever touches it, even while the game is paused.
class LootDrop : public MapObj_Drop {
public:
    void Load(const Element& element) override;

protected:
    void Eat(Node* tr) override;
    void Tint(Color colour);

    Handle<SpriteRenderer> icon;

private:
    std::vector<Handle<SpriteRenderer>> ef;
};

// An item out of a treasure box, which chooses it.
class EventDropItem : public LootDrop {
public:
    void SetUi(ItemType itemType, ItemGrade itemGrade);

private:
    void BroadCast() override;

    ItemType _itemType{};
    ItemGrade _itemGrade{};
};

}  // namespace game
