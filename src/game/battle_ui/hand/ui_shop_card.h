#pragma once

#include <functional>

#include "engine/animation/tween.h"
#include "engine/ui/pointer.h"
#include "game/battle/cards/in_game_shop.h"

namespace engine {
class Animator;
class Image;
class Label;
class Widget;
}  // namespace engine

namespace game {

// One card in the bar. A drag takes the card up, and a tap opens its details.
class UiShopCard : public Component, public PointerHandler, public DragHandler {
public:
    using Card = InGameShop::Card;
    using OnPointer = std::function<void(const Card& card, bool down)>;

    void SetUi(Card card, OnPointer callback);
    // A crowded bar has no room for names.
    void ShowName(bool show);
    // The flash of a card that has just come.
    void ShowEf();
    // Starts that far from its place, and glides there.
    void SlideFrom(Vec2 offset);
    const Card& card() const { return data; }

    void Load(const Element& element) override;
    void OnCreate() override;
    void Tick() override;

    void OnRemove() override { Touch(false); }

    void OnPointerDown(const PointerEvent& event) override { Touch(true); }
    void OnPointerUp(const PointerEvent& event) override { Touch(false); }
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

private:
    void ShowBuiltCount(int built);
    // The level-up choice waits while a finger rests on the card, so that it does not take the touch that
    // is about to become a drag.
    void Touch(bool on);

    Handle<Widget> face;
    Handle<Image> icon;
    Handle<Label> tName;
    Handle<Node> oLv;
    Handle<Label> tLv;
    Handle<Node> oCount;
    Handle<Label> tCount;
    Handle<Animator> oEf;
    Handle<Image> gauge;  // a timed card's life
    OnPointer onPointer;
    Card data;
    // The card that the finger took up: the bar may give this view another in the middle of the drag.
    Card held;
    bool _isDragged = false;
    bool touched = false;
    Tween slide;
};

}  // namespace game
