#pragma once

#include <vector>

#include "game/catalogue/shop_types.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Label;
}

namespace game {

class UiSimple;

// A box's odds at one of its levels, paged by level; the pages go round.
class BoxOddsPopup : public UIPopUp {
public:
    int Level() const { return lv; }
    void Load(const Element& element) override;

protected:
    virtual void Refill() = 0;
    // Shows level `level`, read against the box's number of levels.
    void GoTo(int level, ShopID box);

    Handle<Label> tLv;
    int lv = 0;
    int maxLv = 1;
    ShopID shopID = ShopID::None;
};

// The item box, by item grade.
class Popup_BoxItemPer : public BoxOddsPopup {
public:
    void SetUi(ShopID box, int level) { GoTo(level, box); }
    void Load(const Element& element) override;

private:
    void Refill() override;
    std::vector<Handle<Label>> listElements;
};

// The tower box, by tower and by hero.
class Popup_BoxTowerPer : public BoxOddsPopup {
public:
    void SetUi(ShopID box, int level) { GoTo(level, box); }
    void Load(const Element& element) override;

private:
    void Refill() override;
    std::vector<Handle<UiSimple>> listSimples;
};

// The pet box, by pet grade and by house grade.
class Popup_BoxPetPer : public BoxOddsPopup {
public:
    void SetUi(int level) { GoTo(level, ShopID::Box_Pet); }
    void Load(const Element& element) override;

private:
    void Refill() override;
    std::vector<Handle<Label>> listPets;
    std::vector<Handle<Label>> listObjects;
};

// The pet box, by pet and by house, at the player's account level.
class Popup_BoxPetList : public BoxOddsPopup {
public:
    void SetUi(ShopID box, int level, int account) {
        accountLv = account;
        GoTo(level, box);
    }
    void Load(const Element& element) override;

private:
    void Refill() override;
    std::vector<Handle<UiSimple>> listSimples;
    int accountLv = 1;
};

}  // namespace game
