/*
 * Carries a battle's field from template to play. Load reads the corners and scatter settings,
 * OnCreate starts the countdown to the Start state, and SetMap binds the map to its chart rows,
 * which the strength, payout and curse lookups need. Modes then place obstructions, either from a
 * fixed layout or by a seeded scatter that checks the route, and both ways end in
 * CreateObstruction under one parent node. During play the same rows and the obstructions still on
 * the field feed the extra monsters, curses and boxes.
 */
#include "game/battle/maps/map.h"

#include "engine/scene/templates.h"
#include "engine/scene/timers.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/grid/tile_manager.h"
#include "game/battle/maps/curse_maps.h"
#include "game/battle/maps/field_pieces.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/objects/nexus.h"
#include "game/battle/objects/obstruction.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/map_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"

namespace game {
namespace {

// Added to the TreasureBox stat, so that roll has a chance even without the stat. The golden box
// has no such base.
constexpr float kBaseTreasureChance = 10;

}  // namespace

void Map::Load(const Element& element) {
    trTiles = Node::Create("Tiles", node());
    trObstruction = Node::Create("Obstructions", node());
    l_spawns = element.Points("spawns");
    // Two corners are enough for the top side, which is the default place to summon from. The
    // other sides need all four.
    if (l_spawns.size() < 2) {
        element.Fail("A map needs at least two corners in 'spawns'");
    }
    // The present value is the fallback, so a count set in a derived constructor holds unless the
    // template names its own. The area below works the same way.
    ObstructionCnt = element.Int("obstructions", ObstructionCnt);
    area = {element.Int("left", area.left), element.Int("right", area.right), element.Int("up", area.up),
            element.Int("down", area.down)};
}

void Map::OnCreate() {
    StartGame();
}

void Map::StartGame() {
    // The map is not bound to its row yet.
    const float delay =
        ChartManager::GetDataFloat(Chart::Chart_MapManager, GameManager::MapID(), "StartTime");
    Timer::After(this, delay,
                 [] { EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::Start); });
}

void Map::SetMap(int mapID, int stage) {
    // The ids come first because MapRow and BalanceRow look up by them. Overrides must likewise
    // call this before they read a row.
    _mapID = mapID;
    _stage = stage;
    _mapType = MapHelper::GetMapType(mapID);
    BossImmune = static_cast<CrowdControl>(MapRow().Int("BossImmune"));
    // A layout that is part of the map's own template is placed here, without a call to
    // CreateLayout.
    if (const ObstructionLayout* own = node()->FindInChildren<ObstructionLayout>()) {
        PlaceLayout(*own);
    }
}

const ChartRow& Map::MapRow() const {
    return ChartManager::GetRow(Chart::Chart_MapManager, _mapID);
}

const ChartRow& Map::BalanceRow() const {
    return ChartManager::GetRow(Chart::Chart_MapBalance, _stage);
}

float Map::StageFactor(std::string_view what) const {
    // Curse dungeons have a ready factor for each stage, in a column named after the value and the
    // map type, so no formula is applied.
    if (Map_Heretic::IsMapHeretic(_mapType)) {
        return BalanceRow().Float(Format("{0}_{1}", what, _mapType));
    }
    const float multiply = MapRow().Float(Format("Multiply_{0}", what));
    const float difficulty = MapRow().Float(Format("Diff_{0}", what));
    // With a multiplier of 0.5, a difficulty of 2 and stage 3 the factor is 3. A multiplier or
    // stage of 0 leaves the plain difficulty, 2, instead of wiping the factor out.
    return multiply > 0 && _stage > 0 ? multiply * difficulty * static_cast<float>(_stage) : difficulty;
}

float Map::GetHp() const {
    return StageFactor("Hp");
}

float Map::GetAtk() const {
    return StageFactor("Atk");
}

int Map::ResultGold() const {
    // Curse dungeons pay by stage, the others by map whatever the stage. ResultDia and ResultExp
    // split the same way.
    return Map_Heretic::IsMapHeretic(_mapType) ? BalanceRow().Int(Format("Gold_{0}", _mapType))
                                               : MapRow().Int("Gold");
}

float Map::ResultDia() const {
    return Map_Heretic::IsMapHeretic(_mapType) ? BalanceRow().Float(Format("Dia_{0}", _mapType))
                                               : MapRow().Float("Dia");
}

float Map::ResultExp() const {
    return Map_Heretic::IsMapHeretic(_mapType)
               ? static_cast<float>(BalanceRow().Int(Format("AccountExp_{0}", _mapType)))
               : MapRow().Float("AccountExp");
}

std::vector<IntPair> Map::GetTargets() const {
    return {IntPair{0, 0}};
}

Vec2 Map::GetRandSummonPos() {
    return RandomPointOnSide(Dir::Up, Random::Shared());
}

Vec2 Map::RandomPointOnSide(Dir side, Random& random) const {
    // The corners run clockwise from the top left, and the sides clockwise from the left.
    const Vec2 from = l_spawns.at((ToInt(side) + 3) % 4);
    const Vec2 to = l_spawns.at(ToInt(side));
    // The two coordinates are rolled apart, so the point lies on a straight side only if its
    // corners share an x or a y. Otherwise it falls anywhere in the box between them.
    const float x = random.Range(from.x, to.x);
    return {x, random.Range(from.y, to.y)};
}

Vec2 Map::RandomPointOnAnySide(Random& random) const {
    return RandomPointOnSide(static_cast<Dir>(random.Range(0, 4)), random);
}

Vec2 Map::GetMonsterNexusPos(Vec2 origin) const {
    // The origin plays no part here: all monsters head for the one nexus unless a mode overrides
    // this.
    return Nexus::GetNexusTr()->position();
}

void Map::SummonMonster(UnitType t, float hpRatio, bool isBoss) {
    const MapWave& wave = MapManager::GetNormalWave();
    // The ratio scales health alone: with an average of 200 and a ratio of 0.5, GetMonHp starts
    // from 100, while attack and speed start from the wave's full values.
    EventManager::Invoke_Event<UEventType::SummonMonster>(
        t, MapManager::GetMonHp(wave.GetAverageHp() * hpRatio, isBoss),
        MapManager::GetMonAtk(wave.GetAverageAtk()), MapManager::GetMonSpeed(wave.moveSpeed, isBoss));
}

void Map::SummonEvery(float seconds, UnitType t, float hpRatio) {
    if (seconds > 0) {
        // The wave is looked up on every tick, so later monsters keep up with the wave of that
        // moment.
        Timer::Every(this, seconds, [this, t, hpRatio] { SummonMonster(t, hpRatio, false); });
    }
}

void Map::DoCurse(int wave) {
    const int interval = MapRow().Int("NerfCnt");
    // An interval of 0 means no curses and must be ruled out before the remainder is taken.
    if (interval > 0 && wave % interval == 0) {
        RandomCurse();
    }
}

void Map::RandomCurse() {
    const std::vector<int> curses = ChartManager::GetIntList(Chart::Chart_MapManager, _mapID, "Nerf");
    // An empty list is allowed and deals nothing.
    if (!curses.empty()) {
        InGameShop::AddShopCard(static_cast<ShopGoodsType>(MainUiHelper::PickOne(curses)));
    }
}

void Map::TreasureBox(int wave) {
    // The lottery stands last, so it is drawn only on waves that qualify. Wave 6 fits both this
    // test and the next and can bring two boxes.
    if (GameManager::IsGoldNugget() && wave % 2 == 0 && _mapType == MapType::Stage_1 &&
        MainUiHelper::Is_Lotto(StatManager::GetStat(StatType::TreasureBox) + kBaseTreasureChance)) {
        DoTreasure();
    }
    if (wave % 3 == 0 && MainUiHelper::Is_Lotto(StatManager::GetStat(StatType::GoldenBox))) {
        DoGoldBox();
    }
}

void Map::DoTreasure() {
    if (Obstruction* block = RandomPlainObstruction()) {
        block->DoTreasure();
    }
}

void Map::DoGoldBox() {
    if (Obstruction* block = RandomPlainObstruction()) {
        block->DoGold();
    }
}

std::vector<Obstruction*> Map::GetAllObstructions() const {
    return node()->AllInChildren<Obstruction>(false);
}

Obstruction* Map::RandomPlainObstruction() const {
    std::vector<Obstruction*> blocks = GetAllObstructions();
    // Only normal blocks may become boxes, which keeps special kinds from being converted. With
    // none left the result is null, and the callers then do nothing.
    std::erase_if(blocks, [](const Obstruction* block) {
        return block->GetObstructionType() != ObstructionType::Normal;
    });
    return blocks.empty() ? nullptr : MainUiHelper::PickOne(blocks);
}

std::vector<IntPair> Map::Get_RandPosition(int count, Area area, int seed,
                                           const std::vector<IntPair>& except) {
    std::vector<IntPair> candidates;
    // Division drops towards zero, so odd bounds move inwards: -3 starts at -2 and 7 ends at 6.
    // The default area gives 8 columns by 9 rows, 72 points. The order of these loops decides
    // which point a seed picks, so changing it changes every seeded field.
    for (int x = area.left / 2 * 2; x <= area.right / 2 * 2; x += 2) {
        for (int y = area.down / 2 * 2; y <= area.up / 2 * 2; y += 2) {
            if (x != 0 && std::ranges::count(except, IntPair{x, y}) == 0) {
                candidates.push_back({x, y});
            }
        }
    }

    Random random(seed);
    std::vector<IntPair> positions;
    // Here count limits the tries, not the results. A point that would close the route uses up its
    // try, and the list may come out shorter.
    for (int attempt = 0; attempt < count && !candidates.empty(); ++attempt) {
        const auto picked = candidates.begin() + random.Range(0, static_cast<int>(candidates.size()));
        if (TileManager::CheckIsRouteAvailable(TileManager::GetBlockTiles(PointOf(*picked)))) {
            positions.push_back(*picked);
        }
        // Erased whether accepted or not, so no point is tried twice. It must come last because it
        // makes the iterator unusable.
        candidates.erase(picked);
    }
    return positions;
}

int Map::GetRandSeed() {
    // The game's own dice start from the clock; going through them lets a recorded battle be replayed.
    return static_cast<int>(Random::Shared().Next());
}

std::vector<IntPair> Map::CentrePoints() {
    std::vector<IntPair> points;
    // As an exclusion for the scatter only six of these matter, x of -2 or 2 with y of -2, 0 or 2.
    // Odd points and the middle column are never candidates.
    for (int x = -2; x <= 2; ++x) {
        for (int y = -2; y <= 2; ++y) {
            points.push_back({x, y});
        }
    }
    return points;
}

Vec2 Map::PointOf(IntPair position) {
    return {static_cast<float>(position.Item1), static_cast<float>(position.Item2)};
}

void Map::CreateTiles(std::string_view tileSet) {
    Instantiate(tileSet, trTiles);
}

void Map::CreateLayout(std::string_view layout) {
    PlaceLayout(*Instantiate<ObstructionLayout>(layout, trObstruction));
}

void Map::PlaceLayout(const ObstructionLayout& layout) {
    for (const Vec2 point : layout.points) {
        // Points are rounded to whole cells and placed as given, with no route check, so a layout
        // must leave a way through by itself.
        CreateObstruction(RoundToInt(point.x), RoundToInt(point.y), layout.kind);
    }
}

std::vector<IntPair> Map::Create_Obstruction(int count, Area bounds, int seed,
                                             const std::vector<IntPair>& except) {
    // The accepted points are handed back so that a caller can store them and build the same field
    // later.
    std::vector<IntPair> positions = Get_RandPosition(count, bounds, seed, except);
    Create_Obstruction(positions);
    return positions;
}

void Map::Create_Obstruction(const std::vector<IntPair>& positions) {
    for (const IntPair position : positions) {
        // Also takes points from storage, which are not checked again. The kind comes from a
        // virtual, so a mode can swap it for all scattered blocks.
        CreateObstruction(position.Item1, position.Item2, MapObstructionType());
    }
}

void Map::CreateObstruction(int x, int y, MapObjType kind) {
    MapObjManager::CreateMapObj(kind, PointOf({x, y}))->SetParent(trObstruction);
}

std::vector<Vec2> Map::RemoveRandomObstructions(int count) {
    const std::vector<Obstruction*> blocks = GetAllObstructions();
    std::vector<Vec2> places;
    for (const int index : MainUiHelper::PickRand(static_cast<int>(blocks.size()), count)) {
        // The indices refer to the list taken above, which stays unchanged while blocks are
        // switched off.
        places.push_back(blocks[index]->GetPos());
        blocks[index]->SetActivate(false);
    }
    return places;
}

}  // namespace game
