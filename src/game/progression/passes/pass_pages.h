#pragma once

#include "game/progression/passes/ui_pass.h"

namespace game {

// The event, Medusa and penguin passes: the template names the kind and its package.
class Pass_EventPass : public UiPassParent {
public:
    PassKind passKind() const override { return _passKind; }
    ShopID shopID() const override { return _shopID; }
    void OnClick_Tip();

    void Load(const Element& element) override;

private:
    PassKind _passKind = PassKind::Event;
    ShopID _shopID = ShopID::Pass_Event;
};

// The pass of one hero, switched from hero to hero.
class Pass_Hero : public UiPassParent {
public:
    PassKind passKind() const override { return _passKind; }
    ShopID shopID() const override { return _shopID; }
    void SetUi(UnitType heroType, ShopID shop, PassKind kind);

    void Load(const Element& element) override;
    // The rows wait for a hero.
    void OnCreate() override {}

private:
    UnitType _unitType{};
    ShopID _shopID = ShopID::None;
    PassKind _passKind{};
    Handle<Label> tName;
    Handle<Image> hero;
};

}  // namespace game
