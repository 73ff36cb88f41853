#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/foundation/popups/ui_popup.h"
#include "game/foundation/text_format.h"

namespace game {

// The story comic. Each page pans slowly and waits for the player: a tap on the page or on the next arrow
// turns it, and the last one closes the comic. A page that turned by itself was missed by a player still
// reading.
class Popup_Comic : public UIPopUp {
public:
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        for (Node* page : node()->Find("pages")->children()) {
            listPages.push_back(page);
        }
        tPage = node()->Find<Label>("tPage");
        prev = node()->Find<Button>("prev");
        Expose("OnClick_Next", &Popup_Comic::OnClick_Next);
        Expose("OnClick_Prev", &Popup_Comic::OnClick_Prev);
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        ShowPage(0);
    }

    void OnHidden() override { _tween.Kill(); }

private:
    static constexpr float kPan = 105;
    static constexpr float kPanSeconds = 3;

    void ShowPage(size_t page) {
        if (page >= listPages.size()) {
            HideUI();
            return;
        }
        _page = page;
        for (size_t i = 0; i < listPages.size(); ++i) {
            listPages[i]->SetActive(i == page);
        }
        tPage->SetText(Format("{0} / {1}", page + 1, listPages.size()));
        // There is nothing to go back to from the first page, so its arrow is grey.
        prev->SetInteractable(page > 0);
        // The caption stays still.
        Node* picture = listPages[page]->Find("picture");
        picture->SetLocalPosition({-kPan, 0});
        _tween.Kill();
        _tween = Tween::LocalMoveX(picture, kPan, kPanSeconds).Unscaled();
    }

    void OnClick_Next() { ShowPage(_page + 1); }

    void OnClick_Prev() {
        if (_page > 0) {
            ShowPage(_page - 1);
        }
    }

    std::vector<Handle<Node>> listPages;
    Handle<Label> tPage;
    Handle<Button> prev;
    size_t _page = 0;
    Tween _tween;
};

REGISTER_COMPONENT(Popup_Comic);

}  // namespace game
