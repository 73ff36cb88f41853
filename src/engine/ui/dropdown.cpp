/*
 * Keeps a list of texts and a chosen index, and shows the chosen text on the button itself. A
 * click builds a list from templates with one toggle for each text; picking one closes the list
 * and goes through SetValue, which tells the listeners. `list_` is set just while the list is
 * open.
 */
#include "engine/ui/dropdown.h"

#include "engine/scene/templates.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"

namespace engine {

REGISTER_COMPONENT(Dropdown);

void Dropdown::Load(const Element& element) {
    Button::Load(element);
    for (const Element* option : element.Data("option")) {
        options_.push_back(Ui::ResolveText(option->String("text")));
    }
    SetValueWithoutNotify(element.Int("value", 0));
    Connect(element, "change", changed);
}

// The list is not created under this button's node, so it has to be closed separately.
void Dropdown::OnHidden() {
    Button::OnHidden();
    Close();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
    // The open list's handlers hold indices into the old texts.
    Close();
    options_ = std::move(options);
    SetValueWithoutNotify(value_);
}

void Dropdown::SetValue(int index) {
    const int before = value_;
    SetValueWithoutNotify(index);
    if (value_ != before) {
        changed(value_);
    }
}

void Dropdown::SetValueWithoutNotify(int index) {
    // With three options an index of 7 becomes 2. With none, the upper bound is -1 and the outer
    // max makes it 0.
    value_ = std::max(0, std::min(index, static_cast<int>(options_.size()) - 1));
    SetText(options_.empty() ? "" : options_[static_cast<size_t>(value_)]);
}

void Dropdown::Activate() {
    if (options_.empty() || list_) {
        return;
    }
    list_ = Instantiate("DropdownList");
    list_->Find<Button>("outside")->SetEvent(this, [this] { Close(); });
    auto* view = list_->Find<ScrollView>("options");
    Toggle* chosen = nullptr;
    for (int index = 0; const std::string& text : options_) {
        auto* option = Instantiate<Toggle>("DropdownOption", view->node());
        option->node()->SetName("option" + std::to_string(index));
        option->SetText(text);
        option->SetEvent(this, [this, index] {
            Close();
            SetValue(index);
        });
        chosen = index++ == value_ ? option : chosen;
    }
    // Not null: there is at least one option and `value_` is kept in range.
    chosen->SetOnWithoutNotify(true);

    // Below the button, unless the screen ends there.
    auto* sheet = list_->Find<Widget>("sheet");
    sheet->SetWidth(Size().x);
    const Rect button = ScreenRect();
    const float height = sheet->ScreenRect().Size().y;
    // For a height of 200, a lower edge at 300 gives y 200, below the button; a lower edge at 150
    // leaves too little room, so the sheet goes above.
    const float y = button.min.y >= height ? button.min.y - height / 2 : button.max.y + height / 2;
    sheet->node()->SetPosition({button.Centre().x, y});
    view->ScrollToShow(chosen);
}

void Dropdown::Close() {
    if (list_) {
        std::exchange(list_, nullptr)->Destroy();
    }
}

}  // namespace engine
