/*
 * Runs the pause screen and builds the damage rows, which the result popup also shows through
 * ShowDPS. The saved UserOption is the single source for the controls: a handler writes to it
 * first, then tells the rest of the game by an event, the sound manager or both. UpdateUi copies
 * the saved values back into the controls. Giving up only raises an event after a confirmation;
 * ending the battle is left to its listeners.
 */
#include "game/battle_ui/popups/popup_in_game_option.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "game/battle/control/battle_manager.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/unit_helper.h"
#include "game/display/hero_display.h"
#include "game/display/pet_display.h"
#include "game/display/stat_display.h"
#include "game/display/tower_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/player/local_saving.h"
#include "game/player/user_option.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

// Empty for what gets no row, such as a summoned unit.
std::string IconOf(UnitType type) {
    if (UnitHelper::IsHero(type)) {
        return HeroDisplay::GetHeroIcon(type);
    }
    if (UnitHelper::IsTower(type)) {
        return TowerDisplay::GetTowerIcon(type);
    }
    return UnitHelper::IsPet(type) ? PetDisplay::GetIcon(type) : "";
}

}  // namespace

REGISTER_COMPONENT(UiTowerDPS);
REGISTER_COMPONENT(Popup_InGameOption);

void UiTowerDPS::Load(const Element& element) {
    icon = node()->Find<Image>("icon");
    bar = node()->Find<Image>("bar");
    tRatio = node()->Find<Label>("tRatio");
    tKill = node()->Find<Label>("tKill");
    tDmg = node()->Find<Label>("tDmg");
}

// `ratio` runs from 0 to 1: 0.25 fills a quarter of the bar and reads 25%. The kill count is
// hidden at zero.
void UiTowerDPS::SetUi(std::string_view sprite, float dmg, float ratio, int kill) {
    icon->SetSprite(sprite);
    bar->SetFill(ratio);
    tRatio->SetText(Format("{0:F0}%", ratio * 100));
    tDmg->SetText(UiTexts::SimplifyNumber(dmg));
    tKill->SetText(Lan::Format("Str_Kill", kill));
    tKill->node()->SetActive(kill > 0);
}

void Popup_InGameOption::ShowDPS(std::vector<Handle<UiTowerDPS>>& rows) {
    // The rows are hidden before the check, so that without a battle the list is empty instead of
    // showing old figures.
    HideCells(rows);
    if (!BattleManager::instance()) {
        return;
    }
    // A local tally: the zero entries added below do not reach the battle's own figures.
    BattleManager::Tally<float> damage = BattleManager::GetDPS();
    std::vector<UnitType> team = TowerManager::GetEquips();
    // The hero goes in front, so that it leads the units that have dealt nothing.
    team.insert(team.begin(), GameManager::_outGameData()._hero.t);
    for (const UnitType type : team) {
        // Only units missing from the tally are added; otherwise one that has dealt damage would
        // get a second row.
        if (std::ranges::count(damage, type, &std::pair<UnitType, float>::first) == 0) {
            damage.emplace_back(type, 0);
        }
    }

    // The sum also counts units that get no row, so the shares shown can add up to less than 100%.
    // With 60 from the hero, 20 from a tower and 20 from a summoned unit, the rows read 60% and
    // 20%.
    float sum = 0;
    for (const auto& [type, dealt] : damage) {
        sum += dealt;
    }
    size_t shown = 0;
    for (const auto& [type, dealt] : damage) {
        // `shown` advances only for units with an icon, so a skipped one leaves no gap between the
        // rows. The test on `sum` avoids dividing by zero before any damage is dealt.
        if (const std::string icon = IconOf(type); !icon.empty()) {
            ShowCell(rows, shown++)
                ->SetUi(icon, dealt, sum > 0 ? dealt / sum : 0, BattleManager::GetKillCnt(type));
        }
    }
}

void Popup_InGameOption::Load(const Element& element) {
    UIPopUp::Load(element);
    _bgm = node()->Find<Slider>("bgm");
    _sfx = node()->Find<Slider>("sfx");
    _listTowerDps = {node()->FindInChildren<UiTowerDPS>()};
    oCheat = node()->Find("oCheat");
    l_stats = {node()->Find<Label>("tStats")};
    LoadSwitches();
    Expose("OnBgmChanged", &Popup_InGameOption::OnBgmChanged);
    Expose("OnSfxChanged", &Popup_InGameOption::OnSfxChanged);
    Expose("OnClick_Exit", &Popup_InGameOption::OnClick_Exit);
    Expose("OnClick_ShowBuff", [] { PopUpManager::Show(PopUpState::Popup_BuffDetail); });
    Expose("OnClick_Cheat", [] { PopUpManager::Open(PopUpState::Popup_Cheat_InGame); });
}

void Popup_InGameOption::LoadSwitches() {
    // Ties one switch together by its name: "Vibe" finds the toggle of that name and exposes
    // OnClick_Vibe. The click does not read the toggle; it flips the saved setting and lets
    // UpdateUi redraw from it.
    const auto load = [this](std::string_view name, OptionType type, auto flip, bool UserOption::*setting) {
        Expose(Format("OnClick_{0}", name), [=, this] {
            // The flip must come before the event, which carries the new value: a setting that was
            // false is sent as true.
            std::invoke(flip, LocalSaving::GetOption());
            EventManager::Invoke_Event<UEventType::OptionChanged>(type, LocalSaving::GetOption().*setting);
            UpdateUi();
        });
        return node()->Find<Toggle>(name);
    };
    _dmgTxt = load("DmgTxt", OptionType::DmgFont, &UserOption::ChangeDmgTxt, &UserOption::dmgTxt);
    _monHp = load("MonHp", OptionType::HideMonHp, &UserOption::ChangeMonHpTxt, &UserOption::hideMonHp);
    _vibe = load("Vibe", OptionType::Vibe, &UserOption::ChangeVibe, &UserOption::vibe);
    _low = load("Low", OptionType::LowPerformance, &UserOption::ChangeLow, &UserOption::low);
    _chat = load("Chat", OptionType::Chat, &UserOption::ChangeChat, &UserOption::chat);
}

void Popup_InGameOption::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
    ShowDPS(_listTowerDps);
    oCheat->SetActive(Constant::IsQA);
    // The lines are hidden on every opening, so that a shorter list of stats leaves none of the
    // old ones behind.
    HideCells(l_stats);
    if (Constant::IsQA) {
        ShowStats();
    }
}

void Popup_InGameOption::UpdateUi() {
    const UserOption& option = LocalSaving::GetOption();
    // The setters without notification keep a refresh from running the change handlers as if the
    // player had moved a control.
    _bgm->SetValueWithoutNotify(option.bgm);
    _sfx->SetValueWithoutNotify(option.sfx);
    _dmgTxt->SetOnWithoutNotify(option.dmgTxt);
    _monHp->SetOnWithoutNotify(option.hideMonHp);
    _vibe->SetOnWithoutNotify(option.vibe);
    // The one switch shown inverted: a saved `low` of true turns it off.
    _low->SetOnWithoutNotify(!option.low);
    _chat->SetOnWithoutNotify(option.chat);
}

void Popup_InGameOption::ShowStats() {
    size_t lines = 0;
    for (const auto& [type, entries] : StatManager::GetAllStats()) {
        for (const Stat& entry : entries) {
            // Each entry gets its own line, so a type with three entries fills three.
            ShowCell(l_stats, lines++)->SetText(StatDisplay::GetStatExplain(type, entry.values));
        }
    }
}

void Popup_InGameOption::OnBgmChanged() {
    LocalSaving::GetOption().SetBgm(_bgm->value());
    // Music changes go out as an event as well as to the sound manager; the effects volume goes
    // only to the latter.
    EventManager::Invoke_Event<UEventType::OptionChanged>(OptionType::BGM, _bgm->value());
    Sound_Manager::OptionChanged(OptionType::BGM, LocalSaving::GetOption().bgm);
}

void Popup_InGameOption::OnSfxChanged() {
    LocalSaving::GetOption().SetSfx(_sfx->value());
    Sound_Manager::OptionChanged(OptionType::Sfx, LocalSaving::GetOption().sfx);
}

void Popup_InGameOption::OnClick_Exit() {
    // Nothing ends until the player confirms; backing out leaves the battle as it was.
    Popup_Common::Show(Lan::Get("Str_GiveUpConfirm"))->SetCallBack(this, [] {
        EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::GiveUp);
    });
}

}  // namespace game
