/*
 * Edits a line or a block of text with caret, selection, clipboard and input method. One field at
 * a time has the focus, and while it does it reads the keyboard at the start of each frame. Keys
 * and typed text end up in MoveCaret, which places the caret, or in Insert, which makes every edit
 * by the user. The caret and the selection's start are byte offsets into the real text, and the
 * stretch between them is selected. The view holds the text as drawn, and UpdateView must bring it
 * up to date before its layout or box is used.
 */
#include "engine/ui/input_field.h"

#include "engine/platform/device.h"
#include "engine/platform/input.h"
#include "engine/render/draw_list.h"
#include "engine/scene/element.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/text/graphemes.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"
#include "engine/ui/label.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

constexpr float kCaretWidth = 4;
// A whole cycle; the caret shows during the first half.
constexpr double kBlinkSeconds = 1;

// The one field being edited, shared by all of them; empty when there is none.
Handle<InputField> focusedField;

// How far a window on `view` must be shifted to show the stretch from `low` to `high`.
float ShiftToShow(float low, float high, float viewLow, float viewHigh) {
    // In a view from 0 to 100, a stretch from 120 to 124 gives -24, one from -10 to -6 gives 10,
    // and one that is already inside gives 0.
    return std::min(0.0f, viewHigh - high) + std::max(0.0f, viewLow - low);
}

}  // namespace

REGISTER_COMPONENT(InputField);

// The text as it is drawn: with what the input method is composing, and shifted to keep the caret in sight.
struct InputField::View {
    TextStyle style{.align = TextAlign::Left, .literal = true};
    TextPaint paint;
    Color selectionColor;

    std::string shown;
    // No area has this width, so the first update makes a layout even for an empty text.
    float width = -1;
    TextLayout layout;
    size_t composedLength = 0;
    Rect box;
    // Kept from one update to the next, so that the text moves no further than the caret requires.
    Vec2 shift;
    double caretMovedAt = 0;

    Rect Caret(size_t offset) const { return layout.CaretRect(offset, box, paint.anchor); }

    // Covers the characters between two offsets up to a share of their height.
    void Mark(DrawList& list, size_t from, size_t to, float share, Color color) const {
        // One box for each character. A character whose end is on another line, such as a line
        // break, gets none.
        for (size_t offset = from; offset < to; offset = utf8::Next(shown, offset)) {
            const Rect start = Caret(offset);
            const Rect end = Caret(utf8::Next(shown, offset));
            if (start.min.y == end.min.y) {
                list.Box({start.min, {end.max.x, Lerp(end.min.y, end.max.y, share)}}, color);
            }
        }
    }
};

InputField::InputField() : view_(std::make_unique<View>()) {}

// Defined here, where View is complete, as the unique_ptr needs that to delete it.
InputField::~InputField() = default;

void InputField::Load(const Element& element) {
    Widget::Load(element);
    placeholder_ = node()->Find<Label>("placeholder");
    limit_ = element.Int("limit", 0);
    digitsOnly_ = element.Bool("digits");
    secret_ = element.Bool("secret");
    multiline_ = element.Bool("multiline");
    SetFlow(multiline_ ? Flow::Column : Flow::Stack);
    view_->style.size = element.Float("textSize", view_->style.size);
    view_->paint.color = element.Colour("color", Color::Black());
    view_->paint.anchor = multiline_ ? TextAnchor::Top : TextAnchor::Middle;
    view_->selectionColor = element.Colour("selectionColor");
    Connect(element, "change", changed);
    Connect(element, "submit", submitted);
    Connect(element, "endEdit", editEnded);
}

void InputField::OnHidden() {
    Unfocus();
}

// Takes the text as it is: the limit and the digits filter apply to Insert, and `changed` is not
// raised.
void InputField::SetText(std::string_view text) {
    text_ = text;
    MoveCaret(text_.size(), false);
    placeholder_->SetEnabled(text_.empty());
}

Label* InputField::placeholder() const {
    return placeholder_;
}

bool InputField::IsFocused() const {
    return focusedField.Get() == this;
}

void InputField::Focus() {
    if (IsFocused() || !IsRunning()) {
        return;
    }
    // The old field stops its text input and tells its listeners before this one starts.
    if (focusedField) {
        focusedField->EndEdit();
    }
    focusedField = this;
    MoveCaret(text_.size(), false);
    Input::StartTextInput(ScreenRect());
    // Ahead of every Tick, so that Escape ends the editing and does not also close the popup.
    World::FrameBegan().Add(this, [this] { ReadKeyboard(); });
}

// Ends the editing without telling `editEnded`; EndEdit is the one that tells.
void InputField::Unfocus() {
    if (IsFocused()) {
        focusedField = nullptr;
        selectionStart_ = caret_;
        placeholder_->SetEnabled(text_.empty());
        Input::StopTextInput();
        World::FrameBegan().Remove(this);
    }
}

void InputField::EndEdit() {
    if (IsFocused()) {
        // The focus is given up first, so a listener that ends the editing again does nothing and
        // one that focuses the field again is not undone.
        Unfocus();
        editEnded(std::string(text_));
    }
}

void InputField::OnPointerClick(const PointerEvent& event) {
    // Found before Focus, which puts the caret at the end and so may shift a long text away from
    // under the finger. The caret is placed after it for the same reason.
    const size_t offset = OffsetAt(event.position);
    Focus();
    MoveCaret(offset, false);
}

// Until it is being edited, a drag belongs to the scroll view around it.
bool InputField::AcceptsDrag(const PointerEvent&) const {
    return IsFocused();
}

void InputField::OnBeginDrag(const PointerEvent& event) {
    // The selection starts where the finger went down, not where the movement was recognised as a
    // drag.
    MoveCaret(OffsetAt(event.pressPosition), false);
}

void InputField::OnDrag(const PointerEvent& event) {
    MoveCaret(OffsetAt(event.position), true);
}

void InputField::ReadKeyboard() {
    if (!IsFocused()) {
        return;
    }
    if (!Input::typedText().empty()) {
        Insert(Input::typedText());
    }
    // While the input method composes, the keys are its own.
    const bool composing = !Input::composition().empty();
    // Loops over a copy, as consuming a key may change the list. Keys are consumed even while
    // composing, and the focus is asked for each time because a key or a listener may have ended
    // the editing.
    for (const Key key : std::vector(Input::keystrokes())) {
        Input::ConsumeKey(key);
        if (IsFocused() && !composing) {
            Press(key);
        }
    }
    // Composed text is not in `text_` yet, but the placeholder must make way for it.
    placeholder_->SetEnabled(text_.empty() && !composing);
    if (Input::PointerPressed() && Ui::HitTest(Input::pointerPosition()) != this) {
        EndEdit();
    }
}

void InputField::Press(Key key) {
    const bool select = Input::KeyHeld(Key::Shift);
    // Without Shift, an arrow key first drops the selection: with 2 to 5 selected, Left goes to 2
    // and Right to 5.
    const bool collapses = caret_ != selectionStart_ && !select;
    switch (key) {
    case Key::Left:
        MoveCaret(collapses ? std::min(caret_, selectionStart_) : graphemes::Previous(text_, caret_), select);
        break;
    case Key::Right:
        MoveCaret(collapses ? std::max(caret_, selectionStart_) : graphemes::Next(text_, caret_), select);
        break;
    case Key::Up:
    case Key::Down: {
        UpdateView();
        const Rect caret = view_->Caret(caret_);
        // Aims one caret height above or below the caret's centre and takes the offset found
        // there; y grows upwards.
        const Vec2 point = caret.Centre() + Vec2{0, key == Key::Up ? caret.Size().y : -caret.Size().y};
        MoveCaret(view_->layout.OffsetAt(point, view_->box, view_->paint.anchor), select);
        break;
    }
    case Key::Home:
    case Key::End:
        MoveCaret(key == Key::Home ? 0 : text_.size(), select);
        break;
    case Key::Backspace:
    case Key::Delete:
        // Without a selection the neighbouring letter is selected first, so that inserting nothing
        // erases it.
        if (caret_ == selectionStart_) {
            MoveCaret(
                key == Key::Delete ? graphemes::Next(text_, caret_) : graphemes::Previous(text_, caret_),
                true);
        }
        Insert("");
        break;
    case Key::SelectAll:
        MoveCaret(0, false);
        MoveCaret(text_.size(), true);
        break;
    case Key::Copy:
    case Key::Cut:
        // A secret is kept off the clipboard, though Cut still erases the selection.
        if (caret_ != selectionStart_ && !secret_) {
            Clipboard::Set(Selection());
        }
        if (key == Key::Cut) {
            Insert("");
        }
        break;
    case Key::Paste:
        Insert(Clipboard::Get());
        break;
    case Key::Enter:
        if (multiline_) {
            Insert("\n");
        } else {
            // Raised while the field still has the focus. The listener gets a copy, so it may
            // change the field's text.
            submitted(std::string(text_));
            EndEdit();
        }
        break;
    case Key::Escape:
        EndEdit();
        break;
    default:
        break;
    }
}

void InputField::MoveCaret(size_t offset, bool select) {
    // A finger may point into a letter's marks, or, in a secret that shows a star for every byte, into the
    // middle of a character: the caret goes before the letter.
    caret_ = graphemes::Floor(text_, offset);
    if (!select) {
        selectionStart_ = caret_;
    }
    // Restarts the blinking, so the caret is visible while it moves.
    view_->caretMovedAt = Time::Now(Clock::Real);
}

// Replaces the selection by what is allowed of `text`; with an empty text it just deletes. The
// caret is moved before `changed` is raised, so listeners find it inside the new text.
void InputField::Insert(std::string_view text) {
    std::string allowed(text);
    // Bytes are compared unsigned, so those of characters beyond ASCII are not mistaken for
    // control characters. A tab is dropped, and a line break too unless the field is multiline.
    std::erase_if(allowed, [this](unsigned char byte) {
        return digitsOnly_ ? byte < '0' || byte > '9' : byte < ' ' && !(multiline_ && byte == '\n');
    });
    const std::string before = text_;
    const size_t start = std::min(caret_, selectionStart_);
    text_.erase(start, Selection().size());
    if (limit_ > 0) {
        const size_t limit = static_cast<size_t>(limit_);
        // Counted after the selection is erased, which makes room: with a limit of 10 and 8
        // characters left, 2 more fit. The min keeps the subtraction from wrapping round when
        // SetText has put in more than the limit.
        allowed.resize(graphemes::Truncate(allowed, limit - std::min(limit, utf8::Length(text_))).size());
    }
    text_.insert(start, allowed);
    MoveCaret(start + allowed.size(), false);
    // Typing over a selection with the same text is no change.
    if (text_ != before) {
        changed(std::string(text_));
    }
}

std::string InputField::Selection() const {
    const auto [start, end] = std::minmax(caret_, selectionStart_);
    return text_.substr(start, end - start);
}

size_t InputField::OffsetAt(Vec2 pixels) {
    const Vec2 point = ScreenToLocal(pixels);
    UpdateView();
    // Offsets in the drawn text are not those of the real one while something is being composed.
    return view_->composedLength > 0 ? caret_
                                     : view_->layout.OffsetAt(point, view_->box, view_->paint.anchor);
}

void InputField::UpdateView() {
    View& view = *view_;
    const Rect area = PaddedRect();
    const std::string composed = IsFocused() ? Input::composition() : "";
    // A star for every byte, not every character, keeps offsets in the drawn text equal to those
    // in the real one.
    const std::string shown = secret_ ? std::string(text_.size() + composed.size(), '*')
                                      : std::string(text_).insert(caret_, composed);
    view.composedLength = composed.size();
    // The layout is made anew just when the text or the width differs, since this runs on every
    // draw.
    if (shown != view.shown || area.Size().x != view.width) {
        view.shown = shown;
        view.width = area.Size().x;
        view.layout = TextLayout(shown, view.style, multiline_ ? std::optional(view.width) : std::nullopt);
    }

    const Vec2 excess = view.layout.size() - area.Size();
    // Stops the shift at the text's end: after a deletion that leaves 30 too much width, a shift
    // of -50 goes back to -30, and to 0 once everything fits.
    view.shift = {std::max(view.shift.x, std::min(0.0f, -excess.x)),
                  std::min(view.shift.y, std::max(0.0f, excess.y))};
    if (IsFocused()) {
        // A provisional box with the old shift, to see where the caret would be. The shift is then
        // corrected by what is missing, and the final box is made below.
        view.box = {area.min + view.shift, area.max + view.shift};
        const Rect caret = view.Caret(caret_ + view.composedLength);
        view.shift.x += ShiftToShow(caret.min.x, caret.max.x, area.min.x, area.max.x);
        view.shift.y += multiline_ ? ShiftToShow(caret.min.y, caret.max.y, area.min.y, area.max.y) : 0;
    } else {
        // Without the focus the text is shown from its beginning.
        view.shift = {};
    }
    view.box = {area.min + view.shift, area.max + view.shift};
}

void InputField::Draw(DrawList& list, bool grey) {
    Surface frame = surface();
    frame.borderColor = IsFocused() ? view_->selectionColor : frame.borderColor;
    frame.Draw(list, rect(), grey);

    UpdateView();
    const View& view = *view_;
    // Room for a caret at the very edge, half of which lies outside. A single line gets more
    // height, so that tall letters are not cut off at the padding.
    const Vec2 leeway{kCaretWidth, multiline_ ? kCaretWidth : rect().Size().y};
    list.PushClip({PaddedRect().min - leeway, PaddedRect().max + leeway});
    if (view.composedLength > 0) {
        // A thin line under the composed text takes the place of the selection. Either mark is
        // drawn before the text and so lies behind it.
        view.Mark(list, caret_, caret_ + view.composedLength, 0.08f, view.paint.color);
    } else {
        const auto [start, end] = std::minmax(caret_, selectionStart_);
        view.Mark(list, start, end, 1, view.selectionColor.WithAlpha(0.45f));
    }
    view.layout.Draw(list, view.box, view.paint);
    const double sinceMove = Time::Now(Clock::Real) - view.caretMovedAt;
    // 1.3 seconds after a move the remainder is 0.3 and the caret shows; after 1.7 it is 0.7 and
    // the caret is hidden.
    if (IsFocused() && std::fmod(sinceMove, kBlinkSeconds) < kBlinkSeconds / 2) {
        const Rect caret = view.Caret(caret_ + view.composedLength);
        list.Box(Rect::Around(caret.Centre(), {kCaretWidth, caret.Size().y}), view.paint.color);
    }
    list.PopClip();
}

}  // namespace engine
