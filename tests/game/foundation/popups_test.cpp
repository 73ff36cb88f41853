/*
 * Drives the popups, the wait overlay and the toast through the running game: a test shows
 * something, lets time pass or plays taps, then reads the popup manager's state or the visible
 * texts. Popup objects are kept and shown again, so many cases check that a second showing carries
 * nothing over from the first. Callbacks are tied to an owner and are dropped when it dies.
 * Opening takes a moment, which is why taps and measurements are often preceded by a wait.
 */
#include "driver/targets.h"
#include "engine/ui/label.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/transactions/api.h"
#include "support/game_test.h"

namespace game {
namespace {

using testing::ElementsAre;

class Popups : public GameTest {
protected:
    // Owner for the callbacks registered in the tests; it lives as long as the fixture, so they
    // stay registered.
    const Tracked owner;
};

TEST_F(Popups, SpringOpenWhilePausedAndCloseFromTheFront) {
    // With game time stopped, the opening animation has to run on real time to finish at all.
    Time::SetScale(0);
    // With nothing open there is nothing to close, and the caller learns so from the false.
    EXPECT_FALSE(PopUpManager::ClosePopUp());
    UIPopUp* notice = PopUpManager::Show(PopUpState::Popup_Notice);
    EXPECT_LT(notice->GetTrScale()->localScale().x, 0.1f);
    Wait(0.25f);
    EXPECT_EQ(notice->GetTrScale()->localScale().x, 1);

    UIPopUp* dialog = Popup_Common::Show("Hello");
    EXPECT_EQ(PopUpManager::GetFrontPopup(), dialog);
    // Showing an open popup again moves it to the front instead of listing it twice; the list
    // below starts at the front.
    PopUpManager::Show(PopUpState::Popup_Notice);
    EXPECT_THAT(PopUpManager::GetActivePopups(),
                ElementsAre(PopUpState::Popup_Notice, PopUpState::Popup_Common));
    EXPECT_TRUE(PopUpManager::ClosePopUp());
    EXPECT_EQ(PopUpManager::GetFrontPopup(), dialog);

    PopUpManager::Release_Resource();
    EXPECT_FALSE(PopUpManager::GetPopup(PopUpState::Popup_Common));
    EXPECT_FALSE(PopUpManager::IsAnyPopupShowing());
}

TEST_F(Popups, TheWaitOverlayBlocksTapsAndTheBackKey) {
    bool answered = false;
    Popup_Common::Show("Hello")->SetCallBack(&owner, [&] { answered = true; });
    // Lets the dialog finish opening, so that the overlay alone can be what stops the tap.
    Wait(0.3f);
    PopUpManager::Network(true);
    EXPECT_THROW(Play("tap btYes"), std::exception);
    // True means that the key was used up, not that something closed: both popups are still there
    // and a toast explains why.
    EXPECT_TRUE(PopUpManager::ClosePopUp());
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_CannotClose"));
    EXPECT_EQ(PopUpManager::GetActivePopups().size(), 2u);
    EXPECT_FALSE(answered);

    PopUpManager::Network(false);
    // The same tap now works, which shows that the failure above came from the overlay.
    Play("tap btYes");
    EXPECT_TRUE(answered);
}

TEST_F(Popups, CloseCallbacksRunOnceAndMayReopenThePopup) {
    std::string log;
    UIPopUp* notice = PopUpManager::Show(PopUpState::Popup_Notice);
    notice->AddCallBack(&owner, [&] {
        log += "a";
        // Reopens the popup from within its own closing. The new callback belongs to the new
        // showing and must not run in the round that is under way.
        PopUpManager::Show(PopUpState::Popup_Notice)->AddCallBack(&owner, [&] { log += "b"; });
    });
    {
        // Dies before the popup closes, so its callback is dropped.
        const Tracked gone;
        notice->AddCallBack(&gone, [&] { log += "never"; });
    }
    notice->HideUI();
    EXPECT_EQ(log, "a");
    // Ends the second showing and adds "b". The HideUI after it finds the popup hidden already and
    // must not run the callback again.
    PopUpManager::HideAll();
    notice->HideUI();
    EXPECT_EQ(log, "ab");
}

TEST_F(Popups, ARetryThatFailsAgainAsksAgain) {
    int attempts = 0;
    bool gaveUp = false;
    // Held in a named function object so that it can hand itself over as the retry action.
    std::function<void()> attempt = [&] {
        ++attempts;
        ShopPopups::NetworkError(&owner, attempt, [&] { gaveUp = true; });
    };
    attempt();
    // The direct call is attempt 1 and the two taps on btYes are 2 and 3; btNo then gives up.
    Play("tap btYes; tap btYes; tap btNo");
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(gaveUp);
    EXPECT_FALSE(PopUpManager::IsAnyPopupShowing());
}

TEST_F(Popups, TheAnswerToAGrantShowsWhatCameOfItAndThenLetsTheScreenRedraw) {
    using enum ShopPopups::IfNothing;
    const Reward gold = Reward::GetReward(RewardType::Gold, std::int64_t{500});
    // A line with a count of zero counts as nothing granted, so it gets no cell and cannot justify
    // a popup by itself.
    const Reward noDiamonds = Reward::GetReward(RewardType::Dia, std::int64_t{0});
    const struct {
        bool success;
        std::vector<Reward> granted;
        ShopPopups::IfNothing ifNothing;
        bool popup;
        size_t cells;
    } cases[] = {
        {true, {gold, noDiamonds}, NoPopup, true, 1},
        {true, {noDiamonds}, ShowPopup, true, 0},
        {true, {noDiamonds}, NoPopup, false, 0},
        // Last, as its toast lasts a while.
        {false, {gold}, ShowPopup, false, 0},
    };
    for (const auto& [success, granted, ifNothing, popup, cells] : cases) {
        SCOPED_TRACE(fmt::format("success {}, {} lines, {}", success, granted.size(),
                                 ifNothing == ShowPopup ? "popup if nothing" : "no popup if nothing"));
        PopUpManager::HideAll();
        // Stays empty if the redraw did not happen; otherwise it records whether the reward popup
        // was already up at that moment.
        std::optional<bool> popupWhenRedrawn;
        const ApiListener listener = ShopPopups::WaitForRewards(
            &owner, [&] { popupWhenRedrawn = PopUpManager::IsPopupShowing(PopUpState::Popup_AcquiredItem); },
            ifNothing);
        // The overlay goes up as soon as the listener is made, before an answer exists.
        EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_Network));
        listener({.success = success, .listRewards = granted});
        Wait(0.5f);
        EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Network));
        // The error toast must appear exactly when the request failed. A toast left from an
        // earlier case would break this comparison, hence the order of the cases.
        EXPECT_EQ(ToastManager::CurrentText() == Lan::Get("Network_Error"), !success);
        EXPECT_EQ(PopUpManager::IsPopupShowing(PopUpState::Popup_AcquiredItem), popup);
        EXPECT_EQ(driver::FindVisible("Popup_AcquiredItem/cell").size(), cells);
        // A failed request triggers no redraw. After a success the redraw comes even without a
        // popup, and where there is one it comes after the popup has opened.
        EXPECT_EQ(popupWhenRedrawn, success ? std::optional(popup) : std::nullopt);
    }
}

TEST_F(Popups, TheWaitForAGrantEndsAlsoWhenTheScreenThatAskedIsGone) {
    bool redrawn = false;
    ApiListener listener;
    {
        const Tracked screen;
        // The listener outlives the screen that owns the redraw. It must still take the overlay
        // down, or the game would stay blocked, but it shows no rewards and redraws nothing.
        listener = ShopPopups::WaitForRewards(&screen, [&] { redrawn = true; });
    }
    listener({.success = true, .listRewards = {Reward::GetReward(RewardType::Gold, std::int64_t{500})}});
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_Network));
    EXPECT_FALSE(PopUpManager::IsPopupShowing(PopUpState::Popup_AcquiredItem));
    EXPECT_FALSE(redrawn);
}

TEST_F(Popups, ADialogLeavesNothingToItsNextUse) {
    // The same object serves all three showings, so this pointer and the label's stay usable
    // throughout.
    Popup_Common* dialog = Popup_Common::Show("First");
    const Label* message = dialog->node()->Find<Label>("tMessage");
    const Color normal = message->color();
    // Changes colour, buttons and callback for one showing; the callback fails the test if the
    // back key counts as an answer.
    dialog->SetColor(Color::Black())->SetBtn(true, false)->SetCallBack(&owner, [] { ADD_FAILURE(); });
    EXPECT_TRUE(PopUpManager::ClosePopUp());
    EXPECT_FALSE(dialog->IsActive()) << "the back key closes it without an answer";

    Popup_Common::Show("Second")->RefuseBackKey()->SetCallBack(&owner, [] { ADD_FAILURE(); });
    EXPECT_EQ(message->color(), normal);
    // The second showing refuses the key, so the dialog stays and a toast says so.
    PopUpManager::ClosePopUp();
    EXPECT_TRUE(dialog->IsActive());
    EXPECT_EQ(ToastManager::CurrentText(), Lan::Get("Str_CannotClose"));

    // Shown while the second is still open; the refusal must be gone all the same.
    Popup_Common::Show("Third");
    Play("wait-for btNo");
    PopUpManager::ClosePopUp();
    EXPECT_FALSE(dialog->IsActive()) << "a refusal lasts one showing";
}

TEST_F(Popups, ADialogKeepsItsTemplatesWordOnTheBackKey) {
    // The template itself forbids the back key here. Resetting the dialog for a new showing must
    // return to this setting and not to a fixed default.
    Templates::Replace("Popup_Common", R"(<Popup class="Popup_Common" bar="keep" title="Str_Notice"
        closable="false" closeByBackKey="false">
      <Label name="tMessage" style="value"/>
      <Button name="btNo" style="secondary" text="Str_Cancel" click="OnClickNo"/>
      <Button name="btYes" style="confirm" text="Str_Ok" click="OnClickYes"/>
    </Popup>)");
    bool answered = false;
    Popup_Common::Show("Hello")->SetCallBack(&owner, [&] { answered = true; });
    PopUpManager::ClosePopUp();
    EXPECT_TRUE(PopUpManager::IsPopupShowing(PopUpState::Popup_Common));
    Play("tap btYes");
    EXPECT_TRUE(answered);
}

TEST_F(Popups, TheTipsListShowsOnlyItsLatestLines) {
    auto* tips = PopUpManager::Show<Popup_Info>();
    tips->SetUi("Tips", {"a", "b", "c"});
    // Two lines follow three, so the row that held "c" must disappear.
    tips->SetUi("Tips", {"d", "e"});
    Wait(0.3f);
    EXPECT_EQ(TextOf("Popup_Info/body"), "d e");
}

TEST_F(Popups, NumberedTipsRunFromTheFirstLineToTheLast) {
    // The placeholder runs from 1 to 6, both included.
    Popup_Info::ShowNumbered("Board_Info", "Board_Info_{0}", 6);
    Wait(0.3f);
    std::vector<std::string> lines;
    for (int line = 1; line <= 6; ++line) {
        lines.push_back(Lan::Get(fmt::format("Board_Info_{}", line)));
    }
    EXPECT_EQ(TextOf("Popup_Info/title"), Lan::Get("Board_Info"));
    EXPECT_EQ(TextOf("Popup_Info/body"), fmt::format("{}", fmt::join(lines, " ")));
}

TEST_F(Popups, TheGradePickerWrapsAndRemembers) {
    auto* picker = PopUpManager::Show<Popup_StorageChuck>();
    std::vector<int> shown;
    int confirmed = -1;
    const auto open = [&](int max) {
        picker->SetUi(
            "", max, &owner, [&](int grade) { shown.push_back(grade); },
            [&](int grade) { confirmed = grade; });
    };
    // Opening reports grade 0 at once, and stepping back wraps to 9. Reopening with a maximum of 6
    // keeps the 9 but cuts it to 6. Confirming reports 6, and one step on wraps to 0.
    open(9);
    Play("tap prev");
    open(6);
    Play("tap confirm; tap next");
    EXPECT_THAT(shown, ElementsAre(0, 9, 6, 0));
    EXPECT_EQ(confirmed, 6);
}

TEST_F(Popups, APreviewStandsAboveItsChestAndStaysOnScreen) {
    // The chest touches the right edge, so a wider bubble centred above it would run off the
    // screen.
    Templates::Define("Stage", R"(<Canvas><Panel name="chest" anchor="right" size="100"/></Canvas>)");
    const Node* chest = Instantiate("Stage")->Find("chest");
    auto* preview = PopUpManager::Show<Popup_ItemPreview>();
    preview->SetReward(std::vector(3, Reward::GetReward(RewardType::Gold, 5)));
    preview->PlaceAt(chest);
    Wait(0.3f);
    const Rect bubble = preview->node()->Find<Widget>("frame")->ScreenRect();
    const Rect target = chest->Get<Widget>()->ScreenRect();
    // With y growing upwards, the bubble's lower edge rests on the chest's upper edge. Sideways it
    // is pushed in until the right edges meet.
    EXPECT_NEAR(bubble.min.y, target.max.y, 1);
    EXPECT_NEAR(bubble.max.x, target.max.x, 1);
}

TEST_F(Popups, AToastLastsItsTimeFromTheLatestMessage) {
    Time::SetScale(0);
    ToastManager::SetText("First");
    Wait(0.5f);
    // Restarts the time: 3.1 seconds after the first message the toast is still up, and it goes
    // between 2.6 and 2.8 seconds after the second.
    ToastManager::SetText("Second");
    Wait(2.6f);
    EXPECT_EQ(ToastManager::CurrentText(), "Second");
    Wait(0.2f);
    EXPECT_EQ(ToastManager::CurrentText(), "");

    // The 2 makes the toast pass faster: it is gone by 1.45 seconds, about half the normal time.
    ToastManager::SetText("Quick", 2);
    Wait(1.45f);
    EXPECT_EQ(ToastManager::CurrentText(), "");

    // Clears earlier registrations, so SetText has to subscribe to the scene change anew for the
    // toast to vanish below.
    EventManager::Initialize();
    ToastManager::SetText("Left behind");
    EventManager::Invoke_Event<UEventType::SceneChanged>("Elsewhere");
    EXPECT_EQ(ToastManager::CurrentText(), "");
}

// Popups stand in the middle with their titles on top; a toast must leave those readable.
TEST_F(Popups, AToastLeavesThePopupsTitleInSight) {
    Popup_Common::Show("A question that needs a few words to ask.");
    ToastManager::SetText("Something happened");
    Wait(0.5f);
    const Rect title = driver::ScreenRectOf(*driver().Find("Popup_Common/title"));
    const Rect toast = driver::ScreenRectOf(*driver().Find("ToastManager/bubble"));
    // A toast above the title would pass this check too, so the next one fixes the side.
    EXPECT_FALSE(toast.Overlaps(title));
    EXPECT_LT(toast.max.y, title.min.y) << "below the title (y grows upwards)";
}

TEST_F(Popups, AnUnknownLanguageKeyIsAnError) {
    // Must come before the lookup. The error is reported rather than thrown, and the key itself is
    // returned as the text.
    ExpectError("Str_Nonsense");
    EXPECT_EQ(Lan::Get("Str_Nonsense"), "Str_Nonsense");
}

}  // namespace
}  // namespace game
