#pragma once

#include <functional>
#include <string>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// A cell whose button, with click="OnClick", runs what its list asks for.
class UiClickable : public Component {
public:
    // Replaces the action.
    void AddCallBack(const Tracked* owner, std::function<void()> action);

    void Load(const Element& element) override;

private:
    Signal<> onClicked;
};

// A label, a picture and a mark: the nodes "text", "image" and "oEtc", of which a template has those it
// needs.
class UiSimple : public UiClickable {
public:
    void SetUi(const std::string& label, std::string_view sprite);
    void SetUi(const std::string& label);
    void SetSprite(std::string_view sprite);
    void ShowImage(bool show);
    void SetNativeSize();
    void ShowEtc(bool show);
    Image* GetImage() const;
    Label* GetTmp() const;

    void Load(const Element& element) override;

private:
    Handle<Label> text;
    Handle<Image> image;
    Handle<Node> oEtc;
};

// Two labels and two pictures: "tExplain_1", "tExplain_2", "icon" and "icon2".
class UiSimple2 : public UiClickable {
public:
    void SetUi(const std::string& text_1, const std::string& text_2, std::string_view sprite);
    void SetUi(std::string_view sprite_1, std::string_view sprite_2);
    void SetSprite(std::string_view sprite);
    void EnableSprite(bool first, bool second);

    void Load(const Element& element) override;

private:
    Handle<Label> tExplain_1;
    Handle<Label> tExplain_2;
    Handle<Image> icon;
    Handle<Image> icon2;
};

// Shows one of its two looks, the nodes "oOn" and "oOff".
class OnOff : public Component {
public:
    void Set(bool on);
    bool IsOn() const;

    void Load(const Element& element) override;

    // From the template, for a screen to tell its switches apart.
    int etc = 0;

private:
    Handle<Node> oOn;
    Handle<Node> oOff;
};

}  // namespace game
