/*
 * Exercises what scenes rely on: object pools, scene changes, triggers, sound, start-up settings,
 * template checks and atlases. Small templates defined on the spot stand in for real scenes, and
 * frames are stepped by hand where work is finished later than the call that asks for it. Sound,
 * options and scene state are reached through static calls, so the order of steps within a test
 * matters.
 */
#include "engine/platform/screen.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "game/catalogue/item_types.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/atlas_loader.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/global.h"
#include "game/foundation/pool_generic.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/trigger_2d.h"
#include "game/player/local_saving.h"
#include "game/player/user_option.h"
#include "support/game_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using SceneSupport = GameTest;

// Missing gets no template on purpose, to see the pool fail on it.
ENGINE_ENUM(Toy, Ball, Missing);
using ToyBox = PoolGeneric<Trigger2D, Toy>;

TEST_F(SceneSupport, APoolReusesWhatIsReturnedOldestFirst) {
    Templates::Define("Ball", R"(<Node class="Trigger2D"/>)");
    auto* pool = Node::Create("pool")->Add<ToyBox>();
    const Handle<Trigger2D> first = pool->Get(Toy::Ball);
    const Handle<Trigger2D> second = pool->Get(Toy::Ball);
    // New objects start far off to the side.
    EXPECT_EQ(first->node()->position(), (Vec2{1000, 0}));
    // The first ball is returned twice. Were it queued twice, two later calls would hand out the
    // same object to two users.
    for (Trigger2D* ball : {first, second, first}) {
        pool->Return(ball, Toy::Ball);
    }
    EXPECT_EQ(pool->Get(Toy::Ball), first);
    pool->Return(first, Toy::Ball);

    second->node()->SetActive(false);
    pool->RemoveInActive();
    // Removal takes effect with the next frame, and then the handle turns empty.
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(pool->Get(Toy::Ball), first);
    // The pool is empty by now, so a new ball is made.
    EXPECT_NE(pool->Get(Toy::Ball), first);
    EXPECT_THROW(pool->Get(Toy::Missing), Error);
}

TEST_F(SceneSupport, ASceneChangeIsAnnouncedThenClearsHandlersAndPopups) {
    Templates::Define("Elsewhere", "<Node/>");
    const Tracked owner;
    std::vector<std::string> heard;
    EventManager::Add_Event<UEventType::SceneChanged>(
        &owner, [&](const std::string& name) { heard.push_back(name); });
    Popup_Common::Show("Hello");

    SceneManager::Change_Scene_Async("Elsewhere");
    Step(3);
    EXPECT_FALSE(PopUpManager::IsAnyPopupShowing());
    // The change waits for loadScene although the popups are closed already.
    EXPECT_NE(World::SceneName(), "Elsewhere");
    SceneManager::loadScene();
    Step(3);
    EXPECT_EQ(World::SceneName(), "Elsewhere");

    // The first change told the handler and then cleared it, so this one adds nothing to what was
    // heard.
    SceneManager::Change_Scene_Sync("Elsewhere");
    EXPECT_THAT(heard, ElementsAre("Elsewhere"));
}

TEST_F(SceneSupport, ATriggerIsSizedInWorldUnitsAndCanBeRearmed) {
    // The scale is doubled and mirrored, yet the radius set below must read back as 3 world units,
    // not 6 or -3.
    Templates::Define(
        "Sensor", R"(<CircleCollider with="Trigger2D" layer="MonsterSensor" trigger="true" scale="-2 2"/>)");
    Templates::Define("Walker",
                      R"(<CircleCollider with="Body" layer="CollideWithProjectTile" position="2.5 0"/>)");
    auto* trigger = Instantiate<Trigger2D>("Sensor");
    Instantiate("Walker");
    auto owner = std::make_unique<Tracked>();
    int entered = 0;
    trigger->SetCallBack(owner.get(), [&](Collider*) { ++entered; });
    trigger->SetRadius(3);
    EXPECT_EQ(trigger->GetRadius(), 3);
    Wait(0.1f);
    // The walker has not moved. Switching the trigger off and on reports it once more, which makes
    // two.
    trigger->OnAndOff();
    Wait(0.1f);
    EXPECT_EQ(entered, 2);

    // With its owner gone the callback is dropped, and rearming reports to nobody.
    owner.reset();
    trigger->OnAndOff();
    Wait(0.1f);
    EXPECT_EQ(entered, 2);
}

TEST_F(SceneSupport, AnEffectDoesNotStackEvenWhilePaused) {
    // Static, so the listener can count without a capture and the counter is still there if a
    // sound plays after the test.
    static int plays = 0;
    Audio::SetListener([](const AudioClip&, float) { ++plays; });
    Time::SetScale(0);
    // Ten requests over five frames may sound twice: repeats within a frame are dropped, and so
    // are those that follow too closely. That gap has to run on real time, as game time stands
    // still.
    for (int frame = 0; frame < 5; ++frame) {
        Sound_Manager::Play_Sound("Hit");
        Sound_Manager::Play_Sound("Hit");
        Step();
    }
    EXPECT_EQ(plays, 2);

    // Waits out the gap, so that the silence below can come only from the volume of zero.
    Wait(0.1f);
    EXPECT_THROW(Sound_Manager::Play_Sound("Unheard of"), Error);
    Sound_Manager::OptionChanged(OptionType::Sfx, 0.0f);
    Sound_Manager::Play_Sound("Hit");
    EXPECT_EQ(plays, 2);
}

TEST_F(SceneSupport, TheMusicFollowsItsSliderAtOnce) {
    const AudioSource& music = Sound_Manager::instance().music();
    Sound_Manager::Play_BGM("BGM_Title");
    Sound_Manager::Play_BGM("BGM_Lobby");
    EXPECT_EQ(music.clip().name(), "BGM_Lobby");
    Sound_Manager::OptionChanged(OptionType::BGM, 0.5f);
    // The slider scales the volume that the clip has in the sound data and does not replace it.
    EXPECT_FLOAT_EQ(music.volume(), 0.5f * SoundData::Get().Find("BGM_Lobby").volume);
    Sound_Manager::FadeBGM(0);
    // The fade needs time, unlike the slider above, which was checked without a wait.
    Wait(0.3f);
    EXPECT_EQ(music.volume(), 0);
    EXPECT_EQ(Sound_Manager::instance().node()->name(), "Sound_Manager");
}

TEST_F(SceneSupport, EachSceneHasItsOwnMusic) {
    const AudioSource& music = Sound_Manager::instance().music();
    Start();
    WaitUntil([&] { return SceneManager::sceneType() == SceneType::Title; });
    EXPECT_EQ(music.clip().name(), "BGM_Title");
    Play("sign-in; scene 00.Lobby; wait 1");
    EXPECT_EQ(music.clip().name(), "BGM_Lobby");
    Play("battle Gold_1; wait 1");
    EXPECT_EQ(music.clip().name(), "BGM_Dungeon");
    // Leaving the battle must bring the lobby's music back.
    Play("scene 00.Lobby; wait 1");
    EXPECT_EQ(music.clip().name(), "BGM_Lobby");
}

TEST_F(SceneSupport, TheFirstSceneStartsFromTheDevicesSettings) {
    UserOption& option = LocalSaving::GetOption();
    // Set before the start, since the point is that the first scene picks these values up without
    // a change being announced.
    option.SetBgm(0.25f);
    option.SetLan(SystemLanguage::German);
    option.ChangeLow();
    Start();
    WaitUntil([&] { return SceneManager::sceneType() == SceneType::Title; });
    EXPECT_EQ(Global::GetLanguage(), SystemLanguage::German);
    // The low setting limits the height to 1280.
    EXPECT_EQ(Screen::maxRenderHeight(), 1280);
    EXPECT_FLOAT_EQ(Sound_Manager::instance().music().volume(),
                    0.25f * SoundData::Get().Find("BGM_Title").volume);
}

// Counts the templates that were started.
class Starts : public Component {
public:
    static inline int count = 0;

private:
    // Runs when a component is really started, which is what a mere check must avoid.
    void OnCreate() override { ++count; }
};
REGISTER_COMPONENT(Starts);

TEST_F(SceneSupport, ACheckedTemplateStartsNothingAndLeavesNothing) {
    Templates::Define("Fine", R"(<Canvas with="Starts"><Image sprite="Icon_Gift"/></Canvas>)");
    Templates::Define("Broken", R"(<Canvas with="Starts"><Image sprite="No_Such_Picture"/></Canvas>)");
    Node* holder = Node::Create("holder");
    CheckTemplate("Fine", holder);
    // The missing picture is found although nothing is started, and the holder stays empty after a
    // failure too.
    EXPECT_THROW(CheckTemplate("Broken", holder), std::exception);
    EXPECT_EQ(Starts::count, 0);
    EXPECT_TRUE(holder->children().empty());
    // The same template started for real counts one, so the zero above is not due to a counter
    // that does not work.
    Instantiate("Fine", holder);
    EXPECT_EQ(Starts::count, 1);
}

TEST_F(SceneSupport, ABattleSwapsTheAtlasesAndHasADefaultLoadout) {
    // Has to be loaded at first, or finding it gone later would prove nothing.
    ASSERT_TRUE(AtlasLoader::GetAtlas(AtlasType::Reward));
    EXPECT_FALSE(AtlasLoader::GetAtlas("Unknown"));
    // Unloads the lobby's atlases before the battle's are requested.
    AtlasLoader::UnLoadUnNecessary();
    AtlasLoader::RequestInGameAtlas();
    EXPECT_FALSE(AtlasLoader::IsCached(AtlasType::Reward));
    EXPECT_TRUE(AtlasLoader::IsCached(AtlasType::Monster));
    // No loadout was chosen in this test, so these are the defaults a battle falls back on.
    EXPECT_EQ(AssetManager::Get().weaponType, ItemType::Axe);
    EXPECT_EQ(ToInt(AssetManager::Get().tower_5), 605);
}

}  // namespace
}  // namespace game
