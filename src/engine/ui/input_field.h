#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/ui/pointer.h"
#include "engine/ui/widget.h"

namespace engine {

class Label;
enum class Key : int;

// A text that the player edits, with a caret, a selection, the input method and the clipboard. It is always
// drawn literally. The caret moves, and keys delete, by whole letters as the player sees them (graphemes.h).
// Editing ends with Enter, Escape or a press elsewhere; hiding the field ends it silently.
class InputField : public Widget, public PointerHandler, public DragHandler {
public:
    InputField();
    ~InputField() override;

    void Load(const Element& element) override;
    void OnHidden() override;

    const std::string& text() const { return text_; }
    // Tells nobody.
    void SetText(std::string_view text);
    // The hint that shows while it is empty.
    Label* placeholder() const;
    // In characters; 0 is no limit. What is typed past it is left out by whole letters, never a mark or an
    // emoji's skin tone without the letter it belongs to.
    void SetCharacterLimit(int limit) { limit_ = limit; }
    std::string VisibleText() const override { return text_; }

    bool IsFocused() const;
    void Focus();
    void EndEdit();

    void OnPointerClick(const PointerEvent& event) override;
    bool AcceptsDrag(const PointerEvent& event) const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

    Signal<const std::string&> changed;
    // Enter was pressed; `editEnded` follows.
    Signal<const std::string&> submitted;
    Signal<const std::string&> editEnded;

private:
    struct View;

    void Draw(DrawList& list, bool grey) override;
    void ReadKeyboard();
    void Press(Key key);
    void MoveCaret(size_t offset, bool select);
    // Replaces the selection by as much of the text as the field allows.
    void Insert(std::string_view text);
    std::string Selection() const;
    size_t OffsetAt(Vec2 pixels);
    void Unfocus();
    void UpdateView();

    std::string text_;
    // Byte offsets; the selection lies between the two.
    size_t caret_ = 0;
    size_t selectionStart_ = 0;
    int limit_ = 0;
    bool digitsOnly_ = false;
    bool multiline_ = false;
    bool secret_ = false;
    Handle<Label> placeholder_;
    std::unique_ptr<View> view_;
};

}  // namespace engine
