#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"
#include "game/lobby/shell/page_type.h"

namespace engine {
class Carousel;
}

namespace game {

class LobbyBtn;
class LobbyPage;
enum class UnitType : int;

// Switches between the lobby's pages when OnClick_PageBtn is raised, and keeps the bottom buttons in step.
class PageManager : public Component {
public:
    // Null outside the lobby.
    static PageManager* instance();
    // Shows the page at that tab, also when it is the page on show.
    static void GoTo(PageType page, int sort);
    // The selected hero.
    static UnitType heroType();
    // Whether this version of the game has anything on the page.
    static bool HasContent(PageType page);
    // The page of that type; null outside the lobby.
    static LobbyPage* Page(PageType page);

    // The page on show.
    static inline PageType pageType = PageType::Game;

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnBegin() override;

private:
    void OnClick_PageBtn(PageType page, int sort, bool force, float scroll, std::optional<UnitType> hero);
    void ServerDataSaved();

    Handle<Carousel> _snap;
    std::vector<Handle<LobbyPage>> listPages;
    std::vector<Handle<LobbyBtn>> listUiBtns;
};

}  // namespace game
