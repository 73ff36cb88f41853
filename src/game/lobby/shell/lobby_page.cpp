/*
 * Shared behaviour of the lobby pages: ShowPage subscribes to saved data, HidePage only switches
 * the node off, and OnHidden ends the subscription.
 */
#include "game/lobby/shell/lobby_page.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/player/server/server_manager.h"

namespace game {

void LobbyPage::Load(const Element& element) {
    pageType = element.Enum("pageType", PageType::Max);
    isEmpty_ = element.Bool("isEmpty");
}

void LobbyPage::ShowPage(const PageRequest& request) {
    node()->SetActive(true);
    // Showing a page that is already shown must not subscribe it twice.
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
    EventManager::Add_Event<UEventType::ServerDataSaved>(this, [this] { DataSaved(); });

    const auto [isRushHour, left] = MainUiHelper::IsMidnightTime(ServerManager::GetServerTime());
    // The flag is static and set only in rush hour, so the first page shown then warns for all
    // pages, once per run.
    if (isRushHour && !std::exchange(_serverOverLoadedWarning, true)) {
        ToastManager::SetText(Lan::Format("Str_ServerOverload", left.Minutes(), left.Seconds()));
    }
}

void LobbyPage::HidePage() {
    node()->SetActive(false);
}

void LobbyPage::OnHidden() {
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
}

}  // namespace game
