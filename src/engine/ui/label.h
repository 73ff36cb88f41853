#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/widget.h"

namespace engine {

// A text with markup. It asks for the room it needs, and shrinks when it gets less; with `wrap` it breaks
// into lines first.
class Label : public Widget {
public:
    Label();
    ~Label() override;

    void Load(const Element& element) override;
    void CopyFrom(const Component& original) override;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    // Shows the translation of a language key.
    void SetKey(std::string_view key);
    void SetFontSize(float size);
    Color color() const override;
    void SetColor(Color color) override;
    std::string VisibleText() const override { return text_; }

    // Whether the text is too large for its place even at its smallest size.
    bool Overflows();

private:
    struct Typeset;

    bool IsBlank() const override { return text_.empty(); }
    float ContentWidth() override;
    float ContentHeight(float width) override;
    void Draw(DrawList& list, bool grey) override;
    void TextChanged();

    std::string text_;
    std::unique_ptr<Typeset> typeset_;
};

}  // namespace engine
