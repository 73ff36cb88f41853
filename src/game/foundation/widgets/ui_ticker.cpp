/*
 * Shows or hides one image depending on whether RedDots reports any of the listed tickers. It
 * listens for SetTicker only while shown, and both that event and a change of the list lead to
 * Refresh.
 */
#include "game/foundation/widgets/ui_ticker.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/red_dots.h"

namespace game {

REGISTER_COMPONENT(UiTicker);

void UiTicker::SetTickerByCode(TickerType t) {
    l_tickers = {t};
    Refresh();
}

void UiTicker::Load(const Element& element) {
    for (const std::string& name : element.Words("tickers")) {
        const std::optional<TickerType> ticker = FindEnum<TickerType>(name);
        if (!ticker) {
            element.Fail("there is no ticker " + name);
        }
        l_tickers.push_back(*ticker);
    }
    _oImage = node()->Find("Image");
}

void UiTicker::OnShown() {
    EventManager::Add_Event<UEventType::SetTicker>(this, &UiTicker::Refresh);
    // Events sent while it was hidden did not reach it, so the state is read anew.
    Refresh();
}

void UiTicker::OnHidden() {
    EventManager::Remove_Event<UEventType::SetTicker>(this);
}

void UiTicker::Refresh() {
    // An empty list gives false and hides the dot.
    _oImage->SetActive(std::ranges::any_of(l_tickers, RedDots::GetTicker));
}

}  // namespace game
