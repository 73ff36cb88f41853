/*
 * Moves the lobby from one page to another and keeps the bottom bar in step. A change travels as
 * the OnClick_PageBtn event, raised by a bar button or by GoTo; the manager's handler hides the
 * old page, shows the new one, moves the carousel, lights the button and then announces
 * PageChanged. The static lookups reach the manager through one shared handle, which OnCreate
 * sets. OnBegin has to give the buttons their page types before it opens the first page.
 */
#include "game/lobby/shell/page_manager.h"

#include "engine/animation/animator.h"
#include "engine/scene/element.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/lobby_page.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {
namespace {

Handle<PageManager> current;

}  // namespace

// One button of the bottom bar. It stays locked until enough battles have been played.
class LobbyBtn : public Component {
public:
    void Load(const Element& element) override {
        _onOff = node()->Find<OnOff>("selection");
        _lock = node()->Find<OnOff>("lock");
        _animator = node()->Get<Animator>();
        tName = node()->Find<Label>("tName");
        dot_ = node()->Find("dot");
        nameKey_ = element.String("nameKey");
        Expose("OnClick_Btn", &LobbyBtn::OnClick_Btn);
    }

    void SetBtnType(PageType page) {
        _pageType = page;
        const bool isOpen = Lobby::IsOpen(page);
        _lock->Set(isOpen);
        // A locked page opens by battles played, whatever the account's level, and says how many are left.
        if (isOpen) {
            tName->SetKey(nameKey_);
        } else {
            tName->SetText(Lan::Format("Str_LockedPlays", Lobby::GetNeedPlay(page)));
        }
        dot_->SetActive(isOpen && PageManager::HasContent(page));
    }

    void ActivateButton(PageType shown) {
        _onOff->Set(shown == _pageType);
        _animator->Play(shown == _pageType ? "Select" : "Idle");
    }

private:
    void OnClick_Btn() {
        // Asked afresh at the click, so the answer does not depend on when SetBtnType last ran.
        if (Lobby::IsOpen(_pageType)) {
            EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(_pageType);
            _animator->Play("Click");
        } else {
            ToastManager::SetText(Lan::Format("Str_NeedMorePlay", Lobby::GetNeedPlay(_pageType)));
        }
    }

    Handle<OnOff> _onOff;
    Handle<OnOff> _lock;  // on while the page is open
    Handle<Animator> _animator;
    Handle<Label> tName;
    Handle<Node> dot_;
    std::string nameKey_;
    PageType _pageType = PageType::Max;
};

REGISTER_COMPONENT(LobbyBtn);
REGISTER_COMPONENT(PageManager);

PageManager* PageManager::instance() {
    return current ? &*current : nullptr;
}

void PageManager::GoTo(PageType page, int sort) {
    EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(page, sort, /*force=*/true);
}

UnitType PageManager::heroType() {
    return LocalSaving::GetInventory().e_hero;
}

bool PageManager::HasContent(PageType page) {
    return current && std::ranges::any_of(current->listPages, [page](const Handle<LobbyPage>& candidate) {
               return candidate->type() == page && !candidate->IsEmpty();
           });
}

LobbyPage* PageManager::Page(PageType page) {
    if (!current) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(current->listPages, [page](const Handle<LobbyPage>& candidate) {
        return candidate && candidate->type() == page;
    });
    return found == current->listPages.end() ? nullptr : found->Get();
}

void PageManager::Load(const Element& element) {
    _snap = node()->Find<Carousel>("pages");
    std::ranges::copy(node()->AllInChildren<LobbyPage>(), std::back_inserter(listPages));
    std::ranges::copy(node()->AllInChildren<LobbyBtn>(), std::back_inserter(listUiBtns));
}

void PageManager::OnCreate() {
    current = this;
    // pageType is static and starts as Game, and it outlives the manager. Without this reset,
    // OnBegin's unforced request for Game could equal it and be dropped as the page already on
    // show.
    pageType = PageType::Max;
    EventManager::Add_Event<UEventType::ServerDataSaved>(this, &PageManager::ServerDataSaved);
    EventManager::Add_Event<UEventType::OnClick_PageBtn>(this, &PageManager::OnClick_PageBtn);
}

void PageManager::OnBegin() {
    // The buttons hold Max until this call gives them their types. Were the page opened first,
    // ActivateButton would match none of them and no button would light up.
    ServerDataSaved();
    OnClick_PageBtn(PageType::Game, -1, false, -1, {});
}

void PageManager::OnClick_PageBtn(PageType page, int sort, bool force, float scroll,
                                  std::optional<UnitType> hero) {
    if (page == pageType && !force) {
        return;
    }
    // The new value is stored before any page changes, so HidePage and ShowPage run with pageType
    // already naming the new page.
    const PageType previous = std::exchange(pageType, page);
    for (const Handle<LobbyPage>& other : listPages) {
        if (other->type() == previous) {
            other->HidePage();
        } else {
            other->node()->SetActive(false);
        }
    }
    // A second loop, so that the old page is hidden before the new one is shown, whatever their
    // order in listPages. A forced call for the page on show takes it through HidePage and then
    // ShowPage with the new arguments.
    for (const Handle<LobbyPage>& chosen : listPages) {
        if (chosen->type() == page) {
            chosen->ShowPage({sort, scroll, hero});
        }
    }
    _snap->GoToPage(ToInt(page));
    for (const Handle<LobbyBtn>& button : listUiBtns) {
        button->ActivateButton(page);
    }
    EventManager::Invoke_Event<UEventType::PageChanged>(page);
}

void PageManager::ServerDataSaved() {
    // A button's place in listUiBtns is taken as its page type, so the bar must hold the buttons
    // in the order of the enum. This also runs on the ServerDataSaved event, as battles played
    // since may have opened a page.
    for (size_t i = 0; i < listUiBtns.size(); ++i) {
        listUiBtns[i]->SetBtnType(static_cast<PageType>(i));
    }
}

}  // namespace game
