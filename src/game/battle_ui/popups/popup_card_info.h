#pragma once

#include "game/catalogue/unit_type.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class FigureView;
class Image;
class Label;
class Widget;
}  // namespace engine

namespace game {

class Tower;
struct StructShopCard;

// The details of a card of the hand, or of a tower on the field.
class Popup_CardInfo : public UIPopUp {
public:
    void SetUi(const StructShopCard& card);
    void SetTower(Tower* tower);

    void Load(const Element& element) override;
    void OnHidden() override;

private:
    struct Stats {
        float attack;
        float interval;
        float range;
        float critical;
        float criticalDamage;
    };

    void ShowTowerHeading(UnitType type, int lv);
    // The idling tower itself.
    void ShowTower(UnitType type, int lv);
    void ShowImage(std::string_view sprite);
    void ShowStats(const Stats& stats);

    Handle<Widget> tile;
    Handle<Image> icon;
    Handle<FigureView> oRawImage;
    Handle<Label> tCardName;
    Handle<Label> tCardExplain;
    Handle<Node> oTowerStat;
    Handle<Label> tKill;
    Handle<Node> oBuff;
};

}  // namespace game
