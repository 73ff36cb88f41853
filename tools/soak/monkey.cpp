// The monkey: random fingers and back presses on the real game while the backend misbehaves, and a watch
// that fails the round as soon as the player could no longer get on: behind an overlay that never lifts, in
// front of a popup that nothing closes, in a scene with no button that leads anywhere, or in a battle that
// never ends.

#include "soak/monkey.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <ranges>
#include <set>

#include <unistd.h>

#include "backend/protocol.h"
#include "driver/targets.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/platform/app.h"
#include "engine/platform/screen.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "game/battle/maps/map_manager.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/cost_data.h"
#include "game/player/game_result.h"
#include "game/player/quest_data.h"
#include "game/player/reward.h"
#include "game/player/server/server_manager.h"
#include "services/services.h"

namespace soak {

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

void Try(const std::function<void()>& act) {
    try {
        act();
    } catch (const std::exception& error) {
        const std::string_view message = error.what();
        if (!message.starts_with("a finger cannot reach") &&
            !message.starts_with("nothing visible is called")) {
            throw;
        }
        std::cerr << "missed: " << message << '\n';
    }
}

std::string ScreenPoint(Random& random) {
    const Vec2 size = Screen::size();
    return fmt::format("{},{}", RoundToInt(random.Range(0.0f, size.x - 1)),
                       RoundToInt(random.Range(0.0f, size.y - 1)));
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kActions = 1500;
constexpr auto kLongest = std::chrono::minutes(5);
// Actions between two checks that the player can still get on.
constexpr int kGetOnEvery = 250;

services::FaultyTransport& Transport() {
    return services::Services::Get().transport;
}

// What decides whether the player can get on: the scene, the popups on show and the wait on the network.
struct Place {
    std::string scene;
    std::vector<PopUpState> popups;
    PopUpState front = PopUpState::None;
    bool waiting = false;
    // A scene loaded again is another place.
    const Node* sceneNode = nullptr;
    // The lobby's page.
    std::string page;

    static Place Now() {
        Place place{.scene = World::SceneName(), .sceneNode = World::Scene()};
        place.popups = PopUpManager::GetActivePopups();
        std::erase(place.popups, PopUpState::Popup_Network);
        if (const UIPopUp* front = PopUpManager::GetFrontPopup()) {
            place.front = front->state();
        }
        place.waiting = PopUpManager::IsPopupShowing(PopUpState::Popup_Network);
        if (place.scene == SceneManager::kLobby && PageManager::instance()) {
            place.page = EnumName(PageManager::pageType);
        }
        return place;
    }

    bool operator==(const Place&) const = default;

    std::string Describe() const {
        std::vector<std::string> names;
        for (const PopUpState popup : popups) {
            names.push_back(EnumName(popup));
        }
        return fmt::format("{}{}{}{}{}{}", scene, page.empty() ? "" : " ", page, names.empty() ? "" : ", ",
                           fmt::join(names, " "), waiting ? ", waiting on the network" : "");
    }
};

// The nodes that a finger could touch now, in the order of the tree, each with the point it would touch.
struct Touchable {
    Node* node;
    Vec2 point;
};

void CollectTouchable(Node& parent, std::vector<Touchable>& found) {
    for (Node* child : parent.children()) {
        if (!child->IsActive() || child->IsDestroyed()) {
            continue;
        }
        if (driver::TakesFingers(*child) && child->TryGet<Widget>()) {
            if (const std::optional<Vec2> point = driver::ReachablePoint(*child)) {
                found.push_back({child, *point});
            }
        }
        CollectTouchable(*child, found);
    }
}

std::vector<Touchable> TouchableBelow(Node& root) {
    Ui::UpdateLayout();
    std::vector<Touchable> found;
    CollectTouchable(root, found);
    return found;
}

// As a target of the driver's: a point of the screenshot.
std::string TargetOf(Vec2 point) {
    return fmt::format("{},{}", RoundToInt(point.x), RoundToInt(Screen::size().y - point.y));
}

// Whether the popup stops fingers: a hint that lets them through is not in the player's way.
bool StopsFingers(const UIPopUp& popup) {
    const Vec2 size = Screen::size();
    for (int row = 1; row < 8; ++row) {
        for (int column = 1; column < 5; ++column) {
            const Widget* hit =
                Ui::HitTest({size.x * static_cast<float>(column) / 5, size.y * static_cast<float>(row) / 8});
            if (hit && hit->node()->IsInside(popup.node())) {
                return true;
            }
        }
    }
    return false;
}

// The popup in the player's way: the front one that stops fingers.
UIPopUp* Blocking() {
    UIPopUp* front = PopUpManager::GetFrontPopup();
    return front && front->state() != PopUpState::Popup_Network && StopsFingers(*front) ? front : nullptr;
}

// What the player sees of a popup, to tell a page turned from a tap that did nothing.
std::string Looks(const Node& node) {
    return driver::TextOf(node);
}

// Watches the play for a state that no player could leave, and, asked to, tries to get on as a player would.
class Watch {
public:
    explicit Watch(driver::Driver& driver) : driver_(driver) {}

    // After each of the monkey's actions: the waits that never end.
    void Look() {
        const double now = Time::Now(engine::Clock::Real);
        const Place place = Place::Now();
        if (!(place == last_)) {
            std::cerr << fmt::format("{:6.1f} s: {}\n", now, place.Describe());
            last_ = place;
        }
        // A wait on the network lasts while a call is on its way; every call is answered in bounded time.
        if (!place.waiting) {
            waitingSince_.reset();
        } else {
            if (!waitingSince_ || Transport().InFlight() > 0 || Transport().Sent() != sent_) {
                lastCall_ = now;
                sent_ = Transport().Sent();
            }
            waitingSince_ = waitingSince_.value_or(now);
            if (now - lastCall_ > kQuietNetwork) {
                Stuck(
                    fmt::format("the network-wait overlay has stayed up for {:.0f} s with no call to the "
                                "backend on its way",
                                now - lastCall_));
            }
            if (now - *waitingSince_ > kLongestWait) {
                Stuck(
                    fmt::format("the network-wait overlay has stayed up for {:.0f} s", now - *waitingSince_));
            }
        }
        // A battle stops its clock only for a popup.
        const bool standing = place.scene == SceneManager::kMainGame && place.popups.empty() &&
                              !place.waiting && Time::scale() == 0 && !GameResult::IsPending();
        if (!standing) {
            standingSince_.reset();
        } else if (now - *(standingSince_ = standingSince_.value_or(now)) > kIdleWait) {
            Stuck("the battle stands still with nothing on show");
        }
    }

    // Tries to get on from wherever the monkey left the game, with the backend mended: every popup in the
    // way must close, a battle must end or be left, and the lobby must have a button that leads somewhere.
    void GetOn() {
        Transport().Heal();
        useless_.clear();
        tried_.clear();
        turns_.clear();
        giveUp_ = random_.Range(0, 2) == 0;
        const double start = Time::Now(engine::Clock::Real);
        std::optional<double> stillSince;
        while (!App::IsQuitting()) {
            Look();
            const double now = Time::Now(engine::Clock::Real);
            if (now - start > kLongestGetOn) {
                Stuck(fmt::format("no way on was found in {:.0f} s", now - start));
            }
            const Place place = Place::Now();
            if (place.waiting) {
                driver_.Step();
                continue;
            }
            if (UIPopUp* popup = Blocking()) {
                Close(*popup);
                continue;
            }
            if (place.scene == SceneManager::kLobby) {
                LeaveLobby();
                return;
            }
            if (place.scene == SceneManager::kMainGame) {
                LeaveBattle();
                continue;
            }
            // The logo, the title and the loading screen move on by themselves.
            stillSince = stillSince.value_or(now);
            if (now - *stillSince > kLongestWait) {
                Stuck(fmt::format("nothing moves on for {:.0f} s", now - *stillSince));
            }
            driver_.Step();
        }
    }

private:
    // How long a popup may take to offer a way out, and a battle may stand still.
    static constexpr double kIdleWait = 10;
    // Longer than the backend's pauses between two tries of a call, and shorter than its checks of the
    // session, which come every 10 s.
    static constexpr double kQuietNetwork = 5;
    static constexpr double kLongestWait = 120;
    static constexpr double kLongestGetOn = 600;
    // Taps that change what a popup shows but do not close it, in one search.
    static constexpr int kMostTurns = 40;
    // Longer than any battle of a player who does nothing.
    static constexpr int kLongestBattle = 480;

    // Ends the round with what the player is stuck on; the soak prints it with the round's seed, after the
    // places that led there. What the screen showed goes to a picture.
    [[noreturn]] void Stuck(const std::string& what) {
        const fs::path picture = fs::temp_directory_path() / fmt::format("gladeward-stuck-{}.png", getpid());
        Try([&] { driver_.Shot(picture); });
        Fail("stuck: {} ({}; pictured in {})", what, Place::Now().Describe(), picture.string());
    }

    // The player tries the back key, then each button of the popup, until it goes or changes. What did
    // nothing, or only opened another popup on top, is not tried again in this search, so that the search
    // ends; a popup that keeps nothing to try for a while has no working close.
    void Close(UIPopUp& front) {
        // A scene may destroy every popup.
        const Handle<UIPopUp> popup(&front);
        const std::string name = EnumName(popup->state());
        std::set<std::string>& tried = tried_[name];
        const double since = Time::Now(engine::Clock::Real);
        while (Time::Now(engine::Clock::Real) - since < kIdleWait) {
            if (!popup || !popup->IsActive() || Blocking() != popup) {
                return;
            }
            const Place before = Place::Now();
            const std::string looks = Looks(*popup->node());
            // Did that get the player anywhere, and is it worth doing again?
            const auto moved = [&](const std::string& what) {
                if (App::IsQuitting() || !popup || !popup->IsActive() || World::Scene() != before.sceneNode) {
                    return true;
                }
                if (Blocking() != popup) {
                    // Another popup on top: a way deeper, not out.
                    useless_.insert(what);
                    return true;
                }
                if (Place::Now() == before && Looks(*popup->node()) == looks) {
                    useless_.insert(what);
                    return false;
                }
                // A page turned or a tab changed: a popup may have many, but not without end.
                if (++turns_[name] > kMostTurns) {
                    Stuck(fmt::format("{} does not close: {} taps only changed what it shows, of [{}]", name,
                                      kMostTurns, fmt::join(tried, ", ")));
                }
                return true;
            };
            const std::string back = fmt::format("{} back {}", name, looks);
            if (popup->Is_CloseByEsc() && !useless_.contains(back)) {
                std::cerr << "back key on " << name << '\n';
                tried.insert("the back key");
                driver_.Run("key Escape");
                driver_.Wait(0.5f);
                if (moved(back)) {
                    return;
                }
                continue;
            }
            std::vector<Touchable> buttons = TouchableBelow(*popup->node());
            // The buttons that look like a way out first.
            std::stable_partition(buttons.begin(), buttons.end(), [](const Touchable& button) {
                static constexpr std::array kWaysOut{"close", "resume", "btNo",    "no",
                                                     "ok",    "Ok",     "confirm", "exit"};
                return std::ranges::find(kWaysOut, button.node->name()) != kWaysOut.end();
            });
            const auto untried = std::ranges::find_if(buttons, [&](const Touchable& button) {
                return !useless_.contains(fmt::format("{} {} {}", name, button.node->name(), looks));
            });
            if (untried == buttons.end()) {
                // It may still be opening, or its buttons may come a moment later.
                driver_.Wait(0.5f);
                continue;
            }
            // The tap may destroy the button.
            const std::string button = untried->node->name();
            tried.insert(button);
            std::cerr << "tap " << button << " in " << name << '\n';
            driver_.Tap(TargetOf(untried->point));
            driver_.Wait(0.5f);
            if (moved(fmt::format("{} {} {}", name, button, looks))) {
                return;
            }
        }
        Stuck(fmt::format("{} has no working close: {}, and [{}] changed nothing; it says \"{}\"", name,
                          popup->Is_CloseByEsc() ? "it takes the back key" : "the back key may not close it",
                          fmt::join(tried, ", "), Looks(*popup->node())));
    }

    // A battle ends: by itself, when the player does nothing, or given up through its menu. A battle whose
    // clock stands still without a popup is caught by Look.
    void LeaveBattle() {
        if (GameResult::IsPending()) {
            driver_.Step();
            return;
        }
        const int clock = MapManager::GetTimer();
        if (clock > kLongestBattle) {
            Stuck(fmt::format("the battle has gone on for {} s of its clock and does not end", clock));
        }
        // A hint that waits for the player to act stops the clock: then the player gives up.
        const bool held = Time::scale() == 0;
        if (!giveUp_ && !held) {
            driver_.Wait(2);
            return;
        }
        for (const std::string_view step : {"Bt_Option", "Popup_InGameOption/exit", "Popup_Common/btYes"}) {
            if (driver::FindVisible(step).empty() ||
                !driver::ReachablePoint(*driver::FindVisible(step).front())) {
                driver_.Wait(0.5f);
                return;
            }
            std::cerr << "give up: " << step << '\n';
            driver_.Tap(step);
            driver_.Wait(0.5f);
        }
    }

    // The lobby must offer a way somewhere: a button that opens a popup or changes the scene.
    void LeaveLobby() {
        const Place before = Place::Now();
        std::vector<std::string> tapped;
        for (int attempt = 0; attempt < 12; ++attempt) {
            std::vector<Touchable> buttons = TouchableBelow(*World::Root());
            if (buttons.empty()) {
                break;
            }
            const Touchable& button =
                buttons.at(static_cast<size_t>(random_.Range(0, static_cast<int>(buttons.size()))));
            tapped.push_back(button.node->name());
            driver_.Tap(TargetOf(button.point));
            driver_.Wait(1);
            if (!(Place::Now() == before)) {
                return;
            }
        }
        Stuck(
            fmt::format("the lobby has no button that leads anywhere: tapped [{}]", fmt::join(tapped, ", ")));
    }

    driver::Driver& driver_;
    Random random_{7};
    // Where the player was at the last look, for the log.
    Place last_;
    std::set<std::string> useless_;
    // In this search, for each popup: what was tried on it, and how often that only turned its pages.
    std::map<std::string, std::set<std::string>> tried_;
    std::map<std::string, int> turns_;
    // Whether this search leaves a battle through its menu, or waits for its end.
    bool giveUp_ = false;
    std::optional<double> waitingSince_;
    double lastCall_ = 0;
    std::int64_t sent_ = 0;
    std::optional<double> standingSince_;
};

// Makes the profile's player one who has played some battles, and who holds something to spend.
void Season(driver::Driver::Options options, Random& random) {
    options.scene = "none";
    driver::Driver driver(options);
    driver.Start();
    driver.SignIn();
    QuestData::info().p = random.Range(1, 20);
    for (const RewardType currency : {RewardType::Gold, RewardType::Dia, RewardType::Ticket}) {
        CostData::info().SetReward(Reward::GetReward(currency, random.Range(0, 100000)));
    }
    std::cerr << fmt::format("a player of {} battles\n", QuestData::info().p);
    const Tracked owner;
    std::optional<bool> saved;
    ServerManager::instance().StorageSave(
        &owner, [&saved](const CallBack_Save& save) { saved = save.success; }, /*server=*/true);
    driver.WaitUntil([&saved] { return saved.has_value(); }, 10, "the seasoned record to be saved");
    if (!*saved) {
        Fail("the seasoned record could not be saved");
    }
    driver.Finish();
}

}  // namespace

void MonkeyAction(driver::Driver& driver, Random& random) {
    services::FaultyTransport& transport = Transport();
    switch (random.Range(0, 20)) {
    case 0:
        // Not as often as a tap: in the lobby it asks whether to quit.
        if (random.Range(0, 2) == 0) {
            driver.Run("key Escape");
        }
        break;
    case 1:
    case 2:
        driver.Drag(ScreenPoint(random), ScreenPoint(random), random.Range(0.1f, 1.0f));
        break;
    case 3:
        if (random.Range(0, 2) == 0) {
            std::cerr << "the backend refuses the next call\n";
            transport.Refuse(services::FaultyTransport::kEveryCall, backend::errors::kUnavailable, 1);
        } else {
            std::cerr << "the answer to the next call is lost\n";
            transport.LoseAnswer(services::FaultyTransport::kEveryCall, 1);
        }
        break;
    case 4: {
        const float seconds = random.Range(0.5f, 8.0f);
        std::cerr << fmt::format("the backend answers the next two calls {:.1f} s late\n", seconds);
        transport.Delay(services::FaultyTransport::kEveryCall, seconds, 2);
    } break;
    case 5:
        driver.Wait(random.Range(0.5f, 5.0f));
        break;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: {
        // A button rather than anywhere: the monkey gets further.
        const std::vector<Touchable> buttons = TouchableBelow(*World::Root());
        if (!buttons.empty()) {
            driver.Tap(TargetOf(
                buttons.at(static_cast<size_t>(random.Range(0, static_cast<int>(buttons.size())))).point));
        }
        break;
    }
    default:
        driver.Tap(ScreenPoint(random));
    }
}

int Monkey(const driver::Driver::Options& options) {
    // A player who quits opens the game again, on the same profile.
    driver::Driver::Options reopened = options;
    const fs::path profile = fs::temp_directory_path() / fmt::format("gladeward-monkey-{}", getpid());
    fs::remove_all(profile);
    reopened.game.profile = profile;
    Random random(options.seed);
    // Every other round, a player who has played some battles, so that the lobby's features and their
    // first guides are open.
    if (random.Range(0, 2) == 0) {
        Season(reopened, random);
    }
    const Clock::time_point start = Clock::now();
    int action = 0;
    while (action < kActions && Clock::now() - start < kLongest) {
        driver::Driver driver(reopened);
        driver.Start();
        Watch watch(driver);
        for (; action < kActions && Clock::now() - start < kLongest && !App::IsQuitting(); ++action) {
            Try([&] { MonkeyAction(driver, random); });
            if (random.Range(0, 200) == 0) {
                Transport().Heal();
            }
            watch.Look();
            if (action % kGetOnEvery == kGetOnEvery - 1) {
                std::cerr << "getting on from " << Place::Now().Describe() << '\n';
                watch.GetOn();
            }
        }
        if (!App::IsQuitting()) {
            watch.GetOn();
        }
        std::cerr << (App::IsQuitting() ? "the player quit\n" : "");
        driver.Finish();
    }
    fs::remove_all(profile);
    return 0;
}

}  // namespace soak
