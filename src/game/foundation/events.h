#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/foundation/option_type.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

class MapObj;
class Monster;
class NetplayNetwork;
class ProjectTile;
class Tower;
class UiHouseElement;
class UiPetCardElement;
class Unit;
struct ApiCallBack;
struct Buff;
struct Buff_Select;
struct MapObjParams;
struct MapWave;
struct SessionInfo;
struct StructShopCard;
struct BuffChoice;
enum class EndResult : int;
enum class GameState : int;
enum class InGameTutoType : int;
enum class InTimer : int;
enum class MapObjType : int;
enum class PageType : int;
enum class PopUpState : int;
enum class RPCType : int;
enum class ShopGoodsType : int;
enum class ShopID : int;
enum class TickerType : int;
enum class TowerRefusal : int;
enum class UnitType : int;

ENGINE_ENUM(UEventType, None = 0, AddExp = 1, LvUp = 2, HeroDead = 3, HeroDeadUI = 4, ReviveHero = 5,
            HeroStatChanged = 6, GameStateChanged = 7, InGameTuto = 8, PadBeginDrag = 9, PadDrag = 10,
            PadEndDrag = 11, InGameTimer = 12, WaveChanged = 13, InstantiateTower = 14, DestroyTower = 15,
            SellTower = 16, TowerCountChanged = 17, TowerStatChanged = 18, OnTowerPreview = 19,
            TowerBuilt = 20, TowerBuiltCntChanged = 21, Break = 22, OnDragStart = 23, OnDrag = 24,
            OnEndDrag = 25, InstantiateUnit = 26, DestroyUnit = 27, InstantiateMon = 28, DestroyMon = 29,
            SummonMonster = 30, MonCountChanged = 31, SummonMapObj = 32, InstantiateMapObj = 33,
            DestroyMapObj = 34, EatMapObj = 35, InstantiateProjectTile = 36, DestroyProjectTile = 37,
            HideObstruction = 38, OnClickShopUI = 39, ModifyShopCard = 40, ShopCardModified = 41,
            InTowerExplain = 42, CardAction = 43, OnClickBuff = 44, BuffChanged = 45, DoNerf = 46,
            NerfChanged = 47, ExpChanged = 48, UiBuffIcon = 49, UiBuffIconText = 50, UiBuffIconDelete = 51,
            UiBuffTimerEnd = 52, OptionChanged = 53, NetplayDataSpawned = 54, NetplayPickChanged = 55,
            NetplayTimer = 56, Ping = 57, PlayerBuildTower = 58, LvUpTower = 59, OnPlayerJoin = 60,
            OnPlayerLeft = 61, OnSessionListUpdated = 62, RPC = 63, AutoC_CoinChanged = 64,
            AutoC_ExpChanged = 65, AutoC_ReRoll = 66, AutoC_ShopReRolled = 67, AutoC_SellTower = 68,
            ButtonClicked = 69, ShowPopup = 70, SceneChanged = 71, ServerDataSaved = 72,
            ServerDataLoaded = 73, EtcChanged = 74, InventoryChanged = 75, LocalShopChanged = 76,
            OnClick_PageBtn = 77, PageChanged = 78, SetTicker = 79, InAppCallBack = 80,
            OnClick_PetElement = 81, ShowPet = 82, HideAllSelect = 83, OnClick_HouseElement = 84,
            ShowHouse = 85, OnChatReceived = 86, OnChatPreview = 87, GuildCreated = 88, GuildJoined = 89,
            GuildCacheChanged = 90, EventType = 91,
            // What the battle asks of its interface, which alone opens popups and toasts over it.
            OfferBuffs = 92, OfferTowerCards = 93, OfferBonus = 94, TileBlessed = 95, BattleOver = 96,
            AutoC_ShopDue = 97, TowerRefused = 98, OnClickTower = 99,
            // A part of a screen that has been shown and filled: a tab's body, a list, a board.
            ViewShown = 100);
// The last id of the list, up to which the bus keeps a chain of handlers for each.
inline constexpr UEventType kLastEventType = UEventType::ViewShown;

// What goes with a change of the battle's state: End has a result, TowerBuild and CardAction begin or end.
struct GameStateDetail {
    GameStateDetail() = default;
    GameStateDetail(bool isBeginning) : begins(isBeginning) {}
    GameStateDetail(EndResult endResult) : result(endResult) {}

    bool begins = false;
    EndResult result{};
};

// Cards are told apart by identity, so events carry the very object that the hand holds.
using ShopCardPtr = std::shared_ptr<StructShopCard>;
// Decides by its id whether a pet or a house is listed. An empty filter lists all.
using EntryFilter = std::function<bool(std::int64_t id)>;

template <class... Values>
struct Payload {};

// A last value that a raiser may leave out; handlers then get T(Default...).
template <class T, auto... Default>
struct Omissible {};

// The values that an event carries, in order: none, unless it is listed below.
template <UEventType>
struct EventPayload {
    using Values = Payload<>;
};

#define EVENT_PAYLOAD(id, ...)               \
    template <>                              \
    struct EventPayload<UEventType::id> {    \
        using Values = Payload<__VA_ARGS__>; \
    }

// The hero.
EVENT_PAYLOAD(AddExp, float /*experience*/);
EVENT_PAYLOAD(HeroDeadUI, float /*seconds until the revival*/);
EVENT_PAYLOAD(ExpChanged, int /*level*/, float /*fill*/);
EVENT_PAYLOAD(PadDrag, Vec2 /*unit direction*/);
EVENT_PAYLOAD(PadEndDrag, Omissible<Vec2> /*zero*/);

// The course of the battle.
EVENT_PAYLOAD(GameStateChanged, GameState, Omissible<GameStateDetail>);
EVENT_PAYLOAD(InGameTuto, InGameTutoType);
EVENT_PAYLOAD(InGameTimer, int /*seconds*/, const MapWave&, int /*final wave*/);
EVENT_PAYLOAD(WaveChanged, int /*wave*/);

// Towers.
EVENT_PAYLOAD(InstantiateTower, Tower&);
EVENT_PAYLOAD(DestroyTower, Tower&);
EVENT_PAYLOAD(OnTowerPreview, Tower&, bool /*footprint shown*/);
EVENT_PAYLOAD(TowerBuilt, Tower&, bool /*built, not removed*/);
EVENT_PAYLOAD(TowerBuiltCntChanged, int /*built in this battle*/);
EVENT_PAYLOAD(PlayerBuildTower, Tower&);
EVENT_PAYLOAD(LvUpTower, Tower&);
EVENT_PAYLOAD(Break, float /*x*/, float /*y*/);

// What else is on the field.
EVENT_PAYLOAD(InstantiateUnit, Unit&);
EVENT_PAYLOAD(DestroyUnit, Unit&);
EVENT_PAYLOAD(InstantiateMon, Monster&);
EVENT_PAYLOAD(DestroyMon, Monster&);
EVENT_PAYLOAD(SummonMonster, UnitType, float /*HP*/, float /*attack*/, float /*move speed*/);
EVENT_PAYLOAD(MonCountChanged, int /*alive*/);
EVENT_PAYLOAD(SummonMapObj, MapObjType, Vec2 /*position*/, Omissible<const MapObjParams*>);
EVENT_PAYLOAD(InstantiateMapObj, MapObj&);
EVENT_PAYLOAD(DestroyMapObj, MapObj&);
EVENT_PAYLOAD(EatMapObj, MapObj&, Omissible<int> /*item or pet type*/, Omissible<int> /*its grade*/);
EVENT_PAYLOAD(InstantiateProjectTile, ProjectTile&);
EVENT_PAYLOAD(DestroyProjectTile, ProjectTile&);
EVENT_PAYLOAD(HideObstruction, Vec2 /*tile*/);

// The hand.
EVENT_PAYLOAD(OnClickShopUI, ShopGoodsType, ShopCardPtr);
EVENT_PAYLOAD(ModifyShopCard, ShopCardPtr, bool /*add, not take away*/);
EVENT_PAYLOAD(ShopCardModified, ShopCardPtr, bool /*added*/);
EVENT_PAYLOAD(InTowerExplain, std::string /*text*/, bool /*show*/,
              Omissible<std::optional<UnitType>> /*tower to sell*/);
EVENT_PAYLOAD(CardAction, ShopCardPtr);
EVENT_PAYLOAD(DoNerf, ShopCardPtr, Omissible<bool>);
EVENT_PAYLOAD(AutoC_CoinChanged, int /*coins*/);
EVENT_PAYLOAD(AutoC_ExpChanged, int /*level*/, int /*experience missing*/, int /*experience of the level*/);
EVENT_PAYLOAD(AutoC_SellTower, ShopCardPtr);

// Buffs. The last three values of OnClickBuff are the card's goblin, attack and attack speed penalties.
EVENT_PAYLOAD(OnClickBuff, const Buff_Select&, Omissible<int, 1> /*buffs on the card*/, Omissible<int>,
              Omissible<int>, Omissible<int>);
EVENT_PAYLOAD(BuffChanged, const Buff&, Omissible<int, 1> /*buffs on the card*/);
EVENT_PAYLOAD(UiBuffIcon, InTimer, float /*seconds*/, Omissible<std::string> /*text*/);
EVENT_PAYLOAD(UiBuffIconText, InTimer, std::string /*text*/);
EVENT_PAYLOAD(UiBuffIconDelete, InTimer);
EVENT_PAYLOAD(UiBuffTimerEnd, InTimer);

// Co-op.
EVENT_PAYLOAD(NetplayDataSpawned, NetplayNetwork&);
EVENT_PAYLOAD(NetplayTimer, int /*seconds*/);
EVENT_PAYLOAD(Ping, double /*round trip in milliseconds*/);
EVENT_PAYLOAD(OnPlayerJoin, int /*player*/);
EVENT_PAYLOAD(OnPlayerLeft, int /*player*/);
EVENT_PAYLOAD(OnSessionListUpdated, const std::vector<SessionInfo>&);
EVENT_PAYLOAD(RPC, RPCType, std::string /*JSON*/, int /*sender*/);

// Screens.
EVENT_PAYLOAD(OptionChanged, OptionType, OptionValue);
EVENT_PAYLOAD(ButtonClicked, Button&);
EVENT_PAYLOAD(ShowPopup, PopUpState, bool /*shown*/);
EVENT_PAYLOAD(SceneChanged, std::string /*the scene about to load*/);
EVENT_PAYLOAD(OnClick_PageBtn, PageType, Omissible<int, -1> /*tab*/, Omissible<bool> /*force*/,
              Omissible<float, -1> /*scroll*/, Omissible<std::optional<UnitType>> /*hero*/);
EVENT_PAYLOAD(PageChanged, PageType);
EVENT_PAYLOAD(SetTicker, TickerType, bool /*on*/);
EVENT_PAYLOAD(InAppCallBack, const ApiCallBack&, Omissible<ShopID> /*None on failure*/);
EVENT_PAYLOAD(OnClick_PetElement, std::int64_t /*pet id*/, Omissible<UiPetCardElement*>);
EVENT_PAYLOAD(OnClick_HouseElement, std::int64_t /*house id*/, Omissible<UiHouseElement*>);
EVENT_PAYLOAD(ShowPet, Omissible<EntryFilter>);
EVENT_PAYLOAD(ShowHouse, Omissible<EntryFilter>);
EVENT_PAYLOAD(OnChatPreview, std::string /*text*/);
EVENT_PAYLOAD(ViewShown, Node& /*the view, which its name tells apart*/);

// What the battle asks of its interface.
EVENT_PAYLOAD(OfferBuffs, const BuffChoice&);
EVENT_PAYLOAD(OfferTowerCards, const std::vector<UnitType>& /*up to three*/,
              const Tracked* /*owner of the answer*/, std::function<void(UnitType)> /*the answer*/);
EVENT_PAYLOAD(BattleOver, EndResult);
EVENT_PAYLOAD(TowerRefused, TowerRefusal);
EVENT_PAYLOAD(OnClickTower, Tower&);
EVENT_PAYLOAD(TileBlessed, int /*tile*/);

#undef EVENT_PAYLOAD

}  // namespace game
