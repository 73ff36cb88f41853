#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"
#include "game/lobby/shell/page_type.h"

namespace game {

enum class UnitType : int;

// What a page is asked to show. A negative number leaves that choice to the page.
struct PageRequest {
    int sort = -1;
    float scroll = -1;
    std::optional<UnitType> hero;
};

// The base of the lobby's five pages. While one is shown it hears of every saved record.
class LobbyPage : public Component {
public:
    virtual void GoSort(int tab, float scrollPosition) { sort = tab; }
    virtual void ShowPage(const PageRequest& request);
    virtual void HidePage();
    virtual void DataSaved() {}

    PageType type() const { return pageType; }
    // A template with isEmpty="true" only holds the page's place.
    bool IsEmpty() const { return isEmpty_; }

    void Load(const Element& element) override;
    void OnHidden() override;

protected:
    // The tab asked for last.
    int sort = 0;

private:
    static inline bool _serverOverLoadedWarning = false;
    PageType pageType = PageType::Max;
    bool isEmpty_ = false;
};

}  // namespace game
