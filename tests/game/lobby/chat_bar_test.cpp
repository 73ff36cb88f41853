#include <string>
#include <vector>

#include "back_in_the_lobby.h"
#include "driver/targets.h"
#include "engine/ui/label.h"
#include "engine/ui/pan_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/foundation/popups/popup_manager.h"

namespace game {
namespace {

struct Screen {
    int width, height;
};

// The one-line chat bar sits above the page buttons, on every page: a page ends above it, so that the bar
// hides none of the page's texts and buttons, scrolled to its far end or not.
class ChatBar : public BackInTheLobby, public testing::WithParamInterface<Screen> {
protected:
    ChatBar() {
        options.game.app.width = GetParam().width;
        options.game.app.height = GetParam().height;
    }

    static bool Shown(const Node& node) {
        const auto* widget = node.TryGet<Widget>();
        return node.IsActive() && !node.IsDestroyed() && (!widget || widget->opacity() > 0);
    }
    // Inside a view that clips what it moves, whose own edges are what counts.
    static bool Moved(const Node& node, const Node& page) {
        for (const Node* above = node.parent(); above && above != &page; above = above->parent()) {
            if (above->TryGet<ScrollView>() || above->TryGet<PanView>()) {
                return true;
            }
        }
        return false;
    }
    // The page's views, and its texts and buttons that stand outside them, that reach under the bar.
    static std::vector<std::string> Covered(const Node& page, const Rect& bar) {
        std::vector<std::string> covered;
        const Rect whole = driver::ScreenRectOf(page);
        const auto visit = [&](const auto& self, const Node& node) -> void {
            for (const Node* child : node.children()) {
                if (!Shown(*child)) {
                    continue;
                }
                const Rect rect = driver::ScreenRectOf(*child);
                // A view as large as the page is its backdrop, over which the rest stands.
                const bool backdrop = rect == whole;
                const bool view = (child->TryGet<ScrollView>() || child->TryGet<PanView>()) && !backdrop;
                const bool counts =
                    view || child->TryGet<Label>() || (driver::TakesFingers(*child) && !backdrop);
                // Touching edges is not covering.
                if (counts && !Moved(*child, page) && rect.Size().x > 0 && rect.Size().y > 0 &&
                    rect.min.y + 1 < bar.max.y && bar.min.y + 1 < rect.max.y && rect.min.x + 1 < bar.max.x &&
                    bar.min.x + 1 < rect.max.x) {
                    covered.push_back(child->name());
                }
                self(self, *child);
            }
        };
        visit(visit, page);
        return covered;
    }
    void Expect(const std::string& page) {
        SCOPED_TRACE(page);
        Node* shown = driver().Find(page);
        for (ScrollView* view : shown->AllInChildren<ScrollView>(/*includeInactive=*/false)) {
            view->SetNormalizedPosition(1);
        }
        Play("wait 0.5");
        const Rect bar = driver::ScreenRectOf(*driver().Find("UiChat/oImage"));
        EXPECT_EQ(Covered(*shown, bar), std::vector<std::string>{});
    }
};

TEST_P(ChatBar, CoversNothingOfAnyPage) {
    for (int battle = 0; battle < 12; ++battle) {  // every page open
        Played(kFirstStage, 0, /*won=*/true);
    }
    Play(fmt::format("scene {}; wait 1", SceneManager::kLobby));
    for (int popup = 0; popup < 10 && PopUpManager::GetFrontPopup(); ++popup) {
        Play("key Escape; wait 0.5");
    }
    ASSERT_TRUE(IsVisible("UiChat/oImage"));
    Expect("Page_Game");
    for (const char* tab : {"tabItem", "tabTower"}) {
        Play(fmt::format("tap btnInventory; wait 0.5; tap {}; wait 0.5", tab));
        Expect("Page_Inventory");
    }
    for (const char* tab : {"tabGrowth", "tabRelics"}) {
        Play(fmt::format("tap btnAbility; wait 0.5; tap {}; wait 0.5", tab));
        Expect("Page_Ability");
    }
    for (const char* tab : {"tabDaily", "tabBox", "tabPack", "tabSkin", "tabEtc"}) {
        Play(fmt::format("tap btnShop; wait 0.5; tap {}; wait 0.5", tab));
        Expect("Page_Shop");
    }
    Play("tap btnCamp; wait 0.5");
    Expect("Page_Camp");
}

INSTANTIATE_TEST_SUITE_P(Screens, ChatBar,
                         testing::Values(Screen{540, 960}, Screen{720, 960}, Screen{1080, 2400}),
                         [](const auto& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace game
