/*
 * Fills the general dialogs: a question with yes and no, a list of tips, the network cover and the
 * notice. Load looks up the parts of the template, and later calls only fill them. Popup_Common is
 * reused from one question to the next, so its ShowUI restores the defaults; colour, buttons,
 * callbacks and back key must therefore be set after it is shown. A tap ends in Answer, which
 * hides the popup and then runs the callback.
 */
#include "game/foundation/popups/common_dialogs.h"

#include "engine/scene/element.h"
#include "engine/ui/label.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/cell_list.h"

namespace game {

REGISTER_COMPONENT(Popup_Common);
REGISTER_COMPONENT(Popup_Info);

Popup_Common* Popup_Common::Show(const std::string& txt) {
    return PopUpManager::Show<Popup_Common>()->SetText(txt);
}

void Popup_Common::Load(const Element& element) {
    UIPopUp::Load(element);
    text = node()->Find<Label>("tMessage");
    btYes = node()->TryFind("btYes");
    btNo = node()->TryFind("btNo");
    // The template's colour and back key setting are kept here, so that ShowUI can undo what
    // SetColor and RefuseBackKey changed for one question.
    normal = text->color();
    closesByBackKey_ = Is_CloseByEsc();
    Expose("OnClickYes", &Popup_Common::OnClickYes);
    Expose("OnClickNo", &Popup_Common::OnClickNo);
}

Popup_Common* Popup_Common::SetText(const std::string& txt) {
    text->SetText(txt);
    return this;
}

Popup_Common* Popup_Common::SetColor(Color color) {
    text->SetColor(color);
    return this;
}

Popup_Common* Popup_Common::SetBtn(bool yes, bool no) {
    // Load looks the buttons up with TryFind, so a template may come without either.
    if (btYes) {
        btYes->SetActive(yes);
    }
    if (btNo) {
        btNo->SetActive(no);
    }
    return this;
}

Popup_Common* Popup_Common::SetCallBack(const Tracked* owner, Callback yes, Callback no) {
    // An empty callback is stored unwrapped, so that the test in Answer still sees it as empty.
    onClickYes = yes ? Callback(Owned(owner, std::move(yes))) : Callback();
    onClickNo = no ? Callback(Owned(owner, std::move(no))) : Callback();
    return this;
}

Popup_Common* Popup_Common::RefuseBackKey() {
    SetCloseByBackKey(false);
    return this;
}

void Popup_Common::ShowUI() {
    UIPopUp::ShowUI();
    SetCloseByBackKey(closesByBackKey_);
    SetColor(normal);
    SetBtn(true, true);
    // A message that replaces an open question must not answer it.
    onClickYes = onClickNo = {};
}

void Popup_Common::HideUI() {
    // Cleared first, so that a close callback can ask a new question.
    onClickYes = onClickNo = {};
    UIPopUp::HideUI();
}

void Popup_Common::OnClickYes() {
    Answer(onClickYes);
}

void Popup_Common::OnClickNo() {
    Answer(onClickNo);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): HideUI clears the member that `action` copies.
void Popup_Common::Answer(Callback action) {
    // Hidden before the action runs, so that an action which shows this same popup again does not
    // have its new question closed.
    HideUI();
    if (action) {
        action();
    }
}

Popup_Info* Popup_Info::ShowNumbered(std::string_view titleKey, std::string_view lineKey, int lines) {
    std::vector<std::string> tips;
    // Keys count from 1: each number fills the pattern `lineKey`, and the result is looked up as a
    // text. With 0 lines only the title shows.
    for (int line = 1; line <= lines; ++line) {
        tips.push_back(Lan::Get(Format(lineKey, line)));
    }
    auto* popup = PopUpManager::Show<Popup_Info>();
    popup->SetUi(Lan::Get(titleKey), tips);
    return popup;
}

void Popup_Info::Load(const Element& element) {
    UIPopUp::Load(element);
    tTitle = node()->Find<Label>("title");
    listElements = {node()->Find("row")};
}

void Popup_Info::SetUi(const std::string& title, const std::vector<std::string>& l_explain) {
    tTitle->SetText(title);
    // After a list of five, a list of three fills the first three rows; without this the last two
    // would keep their old tips.
    HideCells(listElements);
    for (size_t i = 0; i < l_explain.size(); ++i) {
        ShowCell(listElements, i)->Find<Label>("tExplain")->SetText(l_explain[i]);
    }
}

// Covers the screen while the server is asked.
class Popup_Network : public UIPopUp {};
REGISTER_COMPONENT(Popup_Network);

// The news of this version.
class Popup_Notice : public UIPopUp {
    void Load(const Element& element) override {
        UIPopUp::Load(element);
        text = node()->Find<Label>("tNotice");
    }

    void ShowUI() override {
        UIPopUp::ShowUI();
        // Looked up at each showing and not in Load, so it follows whatever Lan holds by then.
        text->SetText(Lan::Get("Str_NoticeContent"));
    }

    Handle<Label> text;
};
REGISTER_COMPONENT(Popup_Notice);

}  // namespace game
