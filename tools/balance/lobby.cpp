#include "balance/lobby.h"

#include <unistd.h>

#include <iostream>
#include <set>

#include "driver/driver.h"
#include "driver/targets.h"
#include "engine/core/strings.h"
#include "engine/platform/screen.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/cost_data.h"

namespace balance {
namespace {

using namespace game;
namespace fs = std::filesystem;

// Longer than any chain of notices, offers and hints that the lobby brings at once, in seconds of play.
constexpr float kPatience = 90;
// After each touch, for the screen to answer it.
constexpr float kAnswer = 0.5f;
constexpr float kLook = 0.25f;
constexpr float kSettle = 1;

fs::path& PictureFolder() {
    static fs::path folder = fs::temp_directory_path();
    return folder;
}

bool Reachable(const Node& node) {
    return driver::ReachablePoint(node).has_value();
}

// As a target of the driver's: a point of the screenshot.
std::string TargetOf(const Node& node) {
    const Vec2 point = *driver::ReachablePoint(node);
    return fmt::format("{},{}", RoundToInt(point.x), RoundToInt(Screen::size().y - point.y));
}

// The buttons that a finger can reach on and below the node, in the order of the tree.
void CollectButtons(const Node& parent, std::vector<Node*>& found) {
    for (Node* child : parent.children()) {
        if (!child->IsActive() || child->IsDestroyed()) {
            continue;
        }
        if (child->TryGet<Widget>() && driver::TakesFingers(*child) && Reachable(*child)) {
            found.push_back(child);
        }
        CollectButtons(*child, found);
    }
}

std::vector<Node*> ButtonsOf(const Node& root) {
    std::vector<Node*> found;
    CollectButtons(root, found);
    return found;
}

// A button that takes what the screen gives or says that the player has read it: it says just one of the
// game's words for that. A price on a button makes its text more than the word, so that nothing is bought.
bool Acknowledges(const Node& button) {
    static constexpr std::array kWords{"Str_Ok", "Str_Confirm", "Str_MissionClaim", "Str_AttendClaim"};
    const std::string text = driver::TextOf(button);
    return std::ranges::any_of(kWords, [&text](const char* word) { return Lan::Get(word) == text; });
}

// The kit's popups have their close button and their backdrop under these names; the X comes first, as it is
// what a player looks for.
bool Closes(const Node& button) {
    return button.name() == "close";
}

bool IsBackdrop(const Node& button) {
    return button.name() == "outside";
}

// What a player has to pay with: a tap that takes any of it bought something.
struct Purse {
    std::int64_t gold = CostData::info().GetReward(RewardType::Gold);
    std::int64_t diamonds = CostData::info().GetReward(RewardType::Dia);
    size_t purchases = CostData::info().l_Shop.size();

    bool Spent(const Purse& before) const {
        return gold < before.gold || diamonds < before.diamonds || purchases != before.purchases;
    }
};

// The popup in front, but for the overlay that waits on the backend.
UIPopUp* Front() {
    UIPopUp* front = PopUpManager::GetFrontPopup();
    return front && front->state() != PopUpState::Popup_Network ? front : nullptr;
}

// The hands of the tutorial below the node, with the buttons they point at.
std::vector<std::pair<Node*, Node*>> HandsBelow(const Node& root) {
    std::vector<std::pair<Node*, Node*>> hands;
    for (Node* hand : driver::FindVisible("TutorialHand")) {
        Button* button = hand->FindInParents<Button>();
        if (hand->IsInside(&root) && button && Reachable(*button->node())) {
            hands.emplace_back(hand, button->node());
        }
    }
    return hands;
}

bool BattleIsFree() {
    const std::vector<Node*> battle = driver::FindVisible("battle");
    return World::SceneName() == SceneManager::kLobby && !battle.empty() && Reachable(*battle.front());
}

class Answerer {
public:
    explicit Answerer(driver::Driver& driver) : driver_(driver) {}

    void Run() {
        for (float waited = 0; waited < kPatience;) {
            // The lobby's answers from the backend may still bring a popup: the button must stay free a
            // moment.
            if (BattleIsFree()) {
                driver_.Wait(kSettle);
                waited += kSettle;
                if (BattleIsFree()) {
                    return;
                }
                continue;
            }
            if (PopUpManager::IsPopupShowing(PopUpState::Popup_Network)) {
                driver_.Step();
                waited += driver::Driver::kFrame;
                continue;
            }
            UIPopUp* front = Front();
            const Purse before;
            const bool touched = front ? Answer(*front) : Lead();
            if (Purse().Spent(before)) {
                Fail("the bot paid for something in the lobby: {}", last_);
            }
            if (touched) {
                waited += kAnswer;
            } else {
                driver_.Wait(kLook);
                waited += kLook;
            }
        }
        Held();
    }

private:
    // What a popup shows, to tell a touch that did something from one that did nothing.
    static std::string Looks(const UIPopUp& popup) {
        return EnumName(popup.state()) + ' ' + driver::TextOf(*popup.node());
    }

    // One touch on the popup in front: a word that takes or acknowledges, then its close button, then the
    // back key, and only when none of them gets the player anywhere, the tutorial's hand on it (a hand on a
    // screen that the player wants out of leads deeper: to another tab, to a mode's start). What left the
    // popup as it was is not tried again while it looks the same. Returns whether it touched anything.
    bool Answer(UIPopUp& popup) {
        const std::string looks = Looks(popup);
        const std::vector<Node*> buttons = ButtonsOf(*popup.node());
        for (const auto& [choose, kind] :
             {std::pair{&Acknowledges, "a word on"}, std::pair{&Closes, "the close of"},
              std::pair{&IsBackdrop, "the backdrop of"}}) {
            for (Node* button : buttons) {
                if (choose(*button) && !useless_.contains(Key(looks, button->name()))) {
                    return Touch(*button, popup, looks, kind);
                }
            }
        }
        if (popup.Is_CloseByEsc() && !useless_.contains(Key(looks, "back"))) {
            Note("the back key on {}", EnumName(popup.state()));
            tried_.insert(EnumName(popup.state()) + " back key");
            driver_.Run("key Escape");
            driver_.Wait(kAnswer);
            Judge(popup, looks, "back");
            return true;
        }
        for (const auto& [hand, button] : HandsBelow(*popup.node())) {
            if (Follow(*hand)) {
                return Touch(*button, popup, looks, "the tutorial's hand on");
            }
        }
        return false;
    }

    // With no popup in front: the tutorial's hands, then the game page, where the battle button is.
    bool Lead() {
        for (const auto& [hand, button] : HandsBelow(*World::Root())) {
            if (Follow(*hand)) {
                Note("the tutorial's hand on {}", button->Path());
                tried_.insert("hand on " + button->name());
                driver_.Tap(TargetOf(*button));
                driver_.Wait(kAnswer);
                return true;
            }
        }
        const std::vector<Node*> game = driver::FindVisible("btnGame");
        if (PageManager::pageType != PageType::Game && !game.empty() && Reachable(*game.front())) {
            Note("the game page");
            driver_.Tap("btnGame");
            driver_.Wait(kAnswer);
            return true;
        }
        return false;
    }

    // Each hand once: one that stays after its button was pressed leads nowhere.
    bool Follow(Node& hand) {
        if (std::ranges::any_of(followed_, [&hand](const Handle<Node>& seen) { return seen == &hand; })) {
            return false;
        }
        followed_.emplace_back(&hand);
        return true;
    }

    bool Touch(Node& button, UIPopUp& popup, const std::string& looks, const char* kind) {
        // Copies: the tap may destroy the button.
        std::string name = button.name();
        const std::string text = driver::TextOf(button);
        Note("{} {}: {} \"{}\"", kind, EnumName(popup.state()), name, text);
        tried_.insert(fmt::format("{} {}", EnumName(popup.state()), name));
        driver_.Tap(TargetOf(button));
        driver_.Wait(kAnswer);
        Judge(popup, looks, name);
        return true;
    }

    // A touch after which the popup is in front, looking just as it did, changed nothing.
    void Judge(const UIPopUp& popup, const std::string& looks, const std::string& what) {
        if (Front() == &popup && Looks(popup) == looks) {
            useless_.insert(Key(looks, what));
        }
    }

    static std::string Key(const std::string& looks, std::string_view what) {
        return fmt::format("{}\n{}", what, looks);
    }

    // What the bot touches next, for a failure to name.
    template <class... Args>
    void Note(fmt::format_string<Args...> format, Args&&... args) {
        last_ = fmt::format(format, std::forward<Args>(args)...);
        if (std::getenv("GLADEWARD_BALANCE_VERBOSE")) {
            std::cerr << "lobby: " << last_ << '\n';
        }
    }

    [[noreturn]] void Held() {
        std::vector<std::string> popups;
        for (const PopUpState popup : PopUpManager::GetActivePopups()) {
            popups.push_back(EnumName(popup));
        }
        const UIPopUp* front = Front();
        const fs::path picture = Picture(driver_);
        Fail(
            "the lobby does not let go of the player: in {}{}, the battle button out of reach after {:.0f} "
            "s; "
            "{}; tried [{}]; pictured in {}",
            World::SceneName(),
            World::SceneName() == SceneManager::kLobby
                ? " on the " + EnumName(PageManager::pageType) + " page"
                : "",
            kPatience,
            front ? fmt::format("{} in front saying \"{}\", of [{}]", EnumName(front->state()),
                                driver::TextOf(*front->node()), fmt::join(popups, " "))
                  : "no popup in front",
            fmt::join(tried_, ", "), picture.string());
    }

    driver::Driver& driver_;
    std::vector<Handle<Node>> followed_;
    std::set<std::string> useless_;
    std::set<std::string> tried_;
    std::string last_;
};

}  // namespace

void GetToTheBattleButton(driver::Driver& driver) {
    Answerer(driver).Run();
}

fs::path Picture(driver::Driver& driver) {
    static int pictures = 0;
    fs::path picture = PictureFolder() / fmt::format("gladeward-balance-{}-{}.png", getpid(), ++pictures);
    fs::create_directories(picture.parent_path());
    driver.Shot(picture);
    return picture;
}

void SetPictureFolder(fs::path folder) {
    PictureFolder() = std::move(folder);
}

}  // namespace balance
