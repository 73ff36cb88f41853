/*
 * Runs the popup that holds the dungeon tabs and, above them, the balances of tickets and sweep
 * charges with their countdowns. UpdateUi is the centre: opening the popup, a saved record and a
 * finished countdown lead to it, and it redraws both balances and then the chosen tab. The choice
 * is kept in sort, which OnClick_Sort changes and passes on to the tab bar and the bodies.
 */
#include "game/lobby/dungeons/popup_dungeon.h"

#include "game/catalogue/shop_helper.h"
#include "game/display/ui_texts.h"
#include "game/foundation/widgets/tab_view.h"
#include "game/player/shop_rules.h"

#include "engine/ui/label.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/ui_time_flow.h"
#include "game/lobby/dungeons/dungeon_tap.h"
#include "game/lobby/lobby.h"
#include "game/lobby_pages/shop/page_shop.h"
#include "game/player/cost_data.h"
#include "game/player/map_rules.h"
#include "game/player/server/server_manager.h"

namespace game {

REGISTER_COMPONENT(Popup_Dungeon);

void Popup_Dungeon::Load(const Element& element) {
    UIPopUp::Load(element);
    // The count and the timer are looked up inside the block, since both blocks use the same names
    // for them. The time flow is found from the popup's root by a name of its own.
    const auto findRefill = [this](std::string_view name, std::string_view timeFlow) {
        Node* block = node()->Find(name);
        return Refill{block, block->Find<Label>("tCount"), block->Find<Label>("tTimer"),
                      node()->Find<UiTimeFlow>(timeFlow)};
    };
    ticket_ = findRefill("oTicket", "ticketTimeFlow");
    sotang_ = findRefill("oSotang", "sotangTimeFlow");
    for (DungeonTap* tab : node()->AllInChildren<DungeonTap>()) {
        listDungeon.emplace_back(tab);
    }
    tabs_ = node()->Get<TabView>();
    tabs_->changed.Add(this, [this](int tab) { OnClick_Sort(tab); });
    Expose("OnClick_AddTicket", &Popup_Dungeon::OnClick_AddTicket);
}

void Popup_Dungeon::ShowUI() {
    UIPopUp::ShowUI();
    UpdateUi();
}

void Popup_Dungeon::UpdateUi() {
    const DateTime now = ServerManager::GetServerTime();
    const bool tutorialDone = MapRules::IsTutoMapFinished();
    ticket_.block->SetActive(tutorialDone);
    sotang_.block->SetActive(tutorialDone && Lobby::IsNormalStageOpen(TutoType::Dungeon_Sotang));
    // ShowBalance comes before CountDown: it may switch the timer label on, and CountDown hides it
    // again when there is no timer to show. The other way round, an empty countdown could stay
    // visible.
    ShowBalance(ticket_, CostData::info().GetTicket(now), ShopRules::TICKET_FULL());
    ShowBalance(sotang_, CostData::info().GetSotang(now), ShopHelper::SOTANG_FULL);
    CountDown(ticket_, TimerType::Ticket, ShopHelper::TICKET_Min, now, [this] { UpdateUi(); });
    CountDown(sotang_, TimerType::Sotang, ShopRules::SOTANG_Min(), now, {});

    OnClick_Sort(sort);
    // OnClick_Sort alone is not enough, because the normal tab does not refresh itself in Show
    // when it was already open.
    for (DungeonTap* tab : listDungeon) {
        if (tab->Tap() == sort) {
            tab->UpdateUi();
        }
    }
}

void Popup_Dungeon::ShowBalance(const Refill& refill, int held, int cap) {
    refill.tCount->SetText(Format("{0}/{1}", held, cap));
    refill.tTimer->node()->SetActive(held < cap);
}

void Popup_Dungeon::CountDown(const Refill& refill, TimerType clock, int minutes, DateTime now,
                              std::function<void()> resumed) {
    const CostData::Timer* timer = CostData::info().GetTimer(clock);
    if (!timer) {
        refill.tTimer->node()->SetActive(false);
        return;
    }
    const std::int64_t period = minutes * TimeSpan::kMinute;
    const std::int64_t elapsed = (now - MainUiHelper::StringToDateTime(timer->l)).TotalMilliseconds();
    // The clock may have run through several periods since the stored time. With a period of 10
    // minutes and 25 elapsed, 5 are left over, so 5 remain. At an exact multiple the result is a
    // whole period, not zero.
    const TimeSpan left = TimeSpan::FromMilliseconds(period - elapsed % period);
    const auto show = [label = refill.tTimer](TimeSpan remaining) {
        label->SetText(UiTexts::GetLeftDate3(remaining));
    };
    // Writes the label at once, so that it does not depend on when the time flow first calls show.
    show(left);
    refill.timeFlow->SetTimer(this, left, show, std::move(resumed), [this] { UpdateUi(); });
}

void Popup_Dungeon::OnClick_Sort(int tab) {
    // OnClick_Sort is itself the handler of the tab bar's changed event, so the bar is set without
    // notifying; otherwise the selection would call back into this method.
    sort = tab;
    // The tabs' bodies are shown by their own Show, which refreshes one that was hidden.
    tabs_->SelectWithoutNotify(sort);
    for (const Handle<DungeonTap>& body : listDungeon) {
        if (body->Tap() == sort) {
            body->Show();
        } else {
            body->Hide();
        }
    }
}

void Popup_Dungeon::OnClick_AddTicket() {
    // The popup closes before the shop page is asked for, so that it does not cover the page.
    HideUI();
    EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType::Shop, Page_Shop::kEtcTab,
                                                            /*force=*/false, /*scroll=*/0.0f);
}

}  // namespace game
