#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/popups/popup_manager.h"

namespace engine {
class Label;
}

namespace game {

// A message with a yes and a no button. Every showing starts with both buttons and the normal colour.
class Popup_Common : public UIPopUp {
public:
    using Callback = std::function<void()>;

    // Shows the dialog with this message.
    static Popup_Common* Show(const std::string& txt);

    Popup_Common* SetText(const std::string& txt);
    Popup_Common* SetColor(Color color);
    Popup_Common* SetBtn(bool yes, bool no);
    // For a question that must be answered: for this showing the back key does not close it. Otherwise the
    // back key closes the dialog without running either action.
    Popup_Common* RefuseBackKey();
    // Either may be empty. They run after the dialog has closed, so they can open it again.
    Popup_Common* SetCallBack(const Tracked* owner, Callback yes, Callback no = {});

    void Load(const Element& element) override;
    // Clears the actions too, so that a plain message that replaces an open question cannot answer it.
    void ShowUI() override;
    // Clears the actions before the close callbacks run, so that one of them may ask a new question.
    void HideUI() override;
    virtual void OnClickYes();
    virtual void OnClickNo();

private:
    // Takes its own copy of the answer, since hiding clears the popup's.
    void Answer(Callback action);

    Handle<Label> text;
    Handle<Node> btYes;
    Handle<Node> btNo;
    Callback onClickYes;
    Callback onClickNo;
    Color normal;
    // The template's own word on the back key, which each showing starts from.
    bool closesByBackKey_ = true;
};

// A titled list of tips.
class Popup_Info : public UIPopUp {
public:
    // Shows the tips that a screen numbers in the language table: the texts of `lineKey` with {0} replaced by
    // 1, 2 and so on up to `lines`, under the text of `titleKey`.
    static Popup_Info* ShowNumbered(std::string_view titleKey, std::string_view lineKey, int lines);

    void SetUi(const std::string& title, const std::vector<std::string>& l_explain);

    void Load(const Element& element) override;

private:
    Handle<Label> tTitle;
    std::vector<Handle<Node>> listElements;
};

}  // namespace game
