/*
 * Keeps a row of icons for running buffs and curses, driven by events. Icons are hidden rather
 * than removed, and a hidden one remembers its kind, so the next buff of that kind takes the same
 * cell. Most kinds thus have one icon, while curses may have several, rebuilt from the shop cards
 * at each NerfChanged. An icon with a duration counts itself down in Tick and hides at zero.
 */
#include <algorithm>

#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"

namespace game {
namespace {

std::string_view SpriteOf(InTimer kind) {
    switch (kind) {
    case InTimer::GhostCrown:
        return "Buff_Head_8";
    case InTimer::SoulLamp:
        return "Weapon2_009";
    case InTimer::Nerf:
        return "MonIcon_B2";
    case InTimer::Hero11:
        return "Debuff_Hero_11";
    case InTimer::Goblin:
        return "Dungeon_f_Debuff";
    case InTimer::Bomb:
        return "Debuff_TrapCard_224";
    case InTimer::AspdDown:
        return "Debuff_TrapCard_225";
    case InTimer::Hero21:
        return "Buff_Hero121Buff";
    case InTimer::Hero22:
    case InTimer::Hero23:
        return "Buff_AllAtkUp";
    // A kind without a case gets an empty sprite name.
    default:
        return {};
    }
}

}  // namespace

// The icon of one buff or curse. One with a countdown hides itself at the end.
class UiBuffIconElement : public Component {
public:
    // With 0 seconds it stays. Without a text, a countdown shows its seconds.
    void SetUi(InTimer kind, float seconds, const std::string& text) {
        _type = kind;
        fullTime = seconds;
        timer = seconds;
        // Settled here, because Tick writes to the same label: a text from the caller stays, and
        // an empty one gives way to the seconds.
        showsSeconds = text.empty();
        icon->SetSprite(SpriteOf(kind));
        gauge->SetFill(0);
        tCoolTime->SetText(text);
    }

    InTimer type() const { return _type; }

    void Load(const Element& element) override {
        icon = node()->Find<Image>("icon");
        gauge = node()->Find<Image>("gauge");
        tCoolTime = node()->Find<Label>("tCoolTime");
    }

    void Tick() override {
        // Besides keeping an icon without a duration on show, this guards the division by fullTime
        // below.
        if (fullTime <= 0) {
            return;
        }
        timer -= Time::Delta();
        // Fills up as time runs out: with 4 of 10 seconds left it stands at 0.6.
        gauge->SetFill(1 - timer / fullTime);
        if (showsSeconds) {
            // The cast drops the fraction and 1 is added, so 2.3 seconds left reads 3 and the last
            // moment reads 1, not 0.
            tCoolTime->SetText(Format("{0} ", static_cast<int>(timer) + 1));
        }
        if (timer <= 0) {
            node()->SetActive(false);
        }
    }

private:
    Handle<Image> icon;
    Handle<Image> gauge;
    Handle<Label> tCoolTime;
    InTimer _type = InTimer::None;
    float fullTime = 0;
    float timer = 0;
    bool showsSeconds = false;
};

// The row of icons: one for each kind of buff, and one for each curse card that strengthens the monsters.
class InGameUiBuff : public Component {
public:
    void Load(const Element& element) override {
        listElements = {node()->Find<UiBuffIconElement>("buffIcon")};
    }

    void OnCreate() override {
        HideCells(listElements);
        EventManager::Add_Event<UEventType::UiBuffIcon>(this, &InGameUiBuff::ShowIcon);
        // With 0 seconds the icon has no end of its own and stays until UiBuffIconDelete hides it.
        EventManager::Add_Event<UEventType::UiBuffIconText>(
            this, [this](InTimer kind, const std::string& text) { ShowIcon(kind, 0, text); });
        EventManager::Add_Event<UEventType::UiBuffIconDelete>(this, &InGameUiBuff::HideIcons);
        EventManager::Add_Event<UEventType::NerfChanged>(this, &InGameUiBuff::NerfChanged);
    }

private:
    // Shows the first icon that suits, or else a new one.
    template <class Suits>
    UiBuffIconElement* TakeIcon(Suits suits) {
        const auto found = std::ranges::find_if(listElements, suits);
        // When nothing suits, found is the end and the index equals the size of the list, one past
        // the last cell, which asks ShowCell for a new one.
        return ShowCell(listElements, static_cast<size_t>(found - listElements.begin()));
    }

    void ShowIcon(InTimer kind, float seconds, const std::string& text) {
        // Matches hidden and visible icons alike, so a buff that comes again while it runs
        // restarts its countdown in place. SetUi has to follow, as a new cell has no kind of its
        // own until then.
        TakeIcon([kind](UiBuffIconElement* icon) {
            return icon->type() == kind;
        })->SetUi(kind, seconds, text);
    }

    void HideIcons(InTimer kind) {
        for (UiBuffIconElement* icon : listElements) {
            if (icon->type() == kind) {
                icon->node()->SetActive(false);
            }
        }
    }

    void NerfChanged() {
        // Only a hidden curse icon is spare. Each one taken becomes visible, so the next search
        // passes over it, and a curse with a count of 3 gets three icons.
        const auto isSpare = [](UiBuffIconElement* icon) {
            return icon->type() == InTimer::Nerf && !icon->node()->IsActiveSelf();
        };
        // Hiding them all first frees their cells; the loop then shows just as many as are needed
        // now.
        HideIcons(InTimer::Nerf);
        for (const InGameShop::Card& curse : InGameShop::GetShopCards(ShopGoodsSort::Nerf)) {
            // A curse whose Etc is 0 or less gets no icon, whatever its count.
            const int icons = InGameShop::GetData(curse->type).Etc > 0 ? curse->count : 0;
            for (int i = 0; i < icons; ++i) {
                TakeIcon(isSpare)->SetUi(InTimer::Nerf, 0, "");
            }
        }
    }

    std::vector<Handle<UiBuffIconElement>> listElements;
};

REGISTER_COMPONENT(UiBuffIconElement);
REGISTER_COMPONENT(InGameUiBuff);

}  // namespace game
