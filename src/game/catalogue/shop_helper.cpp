/*
 * Looks up shop rows and opens boxes. Product ids are indexed in both directions once and then
 * shared by the lookups, while other chart data is read at each call. To open a box, GetBoxLv
 * turns the number of draws into a level counted from 0, the level selects a column of weights in
 * Chart_BoxPer, and a weighted draw gives the grade from which a prize is picked.
 */
#include "game/catalogue/shop_helper.h"

#include <numeric>
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/text_format.h"

namespace game {
namespace {

struct Products {
    std::map<std::string, ShopID> _shopIds;
    std::map<ShopID, std::string> _productIDs;
};

// Empty until Init runs, which the first lookup does by itself. Running Init again replaces the
// maps, so a reference from shopIds or productIDs must not be kept across it.
std::optional<Products> products;

const Products& GetProducts() {
    if (!products) {
        ShopHelper::Init();
    }
    return *products;
}

std::string OddsColumn(int lv) {
    // Levels count from 0 but columns from 1: level 0 reads "Lv_1".
    return Format("Lv_{0}", lv + 1);
}

std::vector<float> GradeWeights(ShopID box, int lv) {
    return ChartManager::GetFloatList(Chart::Chart_BoxPer, box, OddsColumn(lv));
}

// Every hero weighs by its own grade, however many heroes share that grade.
BoxPrize DrawHero() {
    // The two lists run in parallel, so the index drawn from the weights also finds the hero. With
    // two Normal heroes and one Legend, index 2 is the Legend.
    std::vector<UnitType> heroes;
    std::vector<int> weights;
    for (const HeroGrade grade : {HeroGrade::Normal, HeroGrade::Rare, HeroGrade::Legend}) {
        for (const UnitType hero : HeroHelper::GetGradeHeroes(grade)) {
            heroes.push_back(hero);
            weights.push_back(HeroHelper::HERO_GRADE_GACHA_PER[ToInt(grade)]);
        }
    }
    const UnitType hero = heroes.at(MainUiHelper::Pick_Among_Possibility(weights));
    return {RewardType::Hero, ToInt(hero), ToInt(HeroHelper::GetGrade(hero))};
}

}  // namespace

const std::map<std::string, ShopID>& ShopHelper::shopIds() {
    return GetProducts()._shopIds;
}

const std::map<ShopID, std::string>& ShopHelper::productIDs() {
    return GetProducts()._productIDs;
}

void ShopHelper::Init() {
    // Built aside and moved in at the end, so an exception on the way leaves the former maps
    // untouched.
    Products found;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Shop)) {
        const std::string& product = row.Text("pID");
        if (product.empty()) {
            continue;
        }
        // emplace reports false when the product id is already taken. One id must lead to one row,
        // or a purchase could not be matched to its shop entry.
        if (!found._shopIds.emplace(product, ShopID{row.id()}).second) {
            row.Reject("pID", "another row has this product id");
        }
        found._productIDs.emplace(ShopID{row.id()}, product);
    }
    products = std::move(found);
}

// No store is connected that could localise the price, so it is the chart's own.
std::string ShopHelper::GetInAppPrice(ShopID shopID) {
    const ChartRow& row = ChartManager::GetRow(Chart::Chart_Shop, shopID);
    if (!productIDs().contains(shopID)) {
        row.Reject("pID", "this is not sold for money");
    }
    return Format("${0}", row.Float("USD"));
}

std::vector<ShopID> ShopHelper::GetPackageTypes(PackageType packageType) {
    std::vector<ShopID> packages;
    for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Shop)) {
        if (row.Int("Pack_Type") == ToInt(packageType)) {
            packages.push_back(ShopID{row.id()});
        }
    }
    return packages;
}

ShopID ShopHelper::GetShopID(PackageType packageType, int etc) {
    // The first package in chart order wins when several share the same "Etc".
    for (const ShopID package : GetPackageTypes(packageType)) {
        if (ChartManager::GetDataInt(Chart::Chart_Shop, package, "Etc") == etc) {
            return package;
        }
    }
    return ShopID::None;
}

std::string ShopHelper::GetPackTemplate(ShopID shopID) {
    return ChartManager::GetData(Chart::Chart_Shop, shopID, "Prefab");
}

int ShopHelper::GetBoxLv(ShopID shopID, int draw) {
    const ChartRow* box = ChartManager::GetChart(Chart::Chart_BoxPer).Find(shopID);
    if (!box) {
        return 0;
    }
    const std::vector<int> thresholds = box->IntList("Exp");
    // Counts the thresholds already reached, which must be in ascending order. With 10, 30 and 60,
    // draw 9 gives 0, draw 10 gives 1 and draw 60 gives 3.
    const auto next = std::ranges::find_if(thresholds, [draw](int threshold) { return threshold > draw; });
    // The cap keeps the level within the columns up to MaxLv: with a MaxLv of 3, the 3 above
    // becomes 2, which reads "Lv_3".
    return std::min(static_cast<int>(next - thresholds.begin()), box->Int("MaxLv") - 1);
}

ItemGrade ShopHelper::OpenItemBox(ShopID shopID, int lv) {
    return ItemGrade{MainUiHelper::Pick_Among_Possibility(GradeWeights(shopID, lv))};
}

BoxPrize ShopHelper::OpenTowerBox(ShopID shopID, int lv) {
    const ChartRow& box = ChartManager::GetRow(Chart::Chart_BoxPer, shopID);
    // A cell such as "60/30/10H25" holds the tower weights by grade, then the single weight of all
    // heroes.
    const std::vector<std::string_view> sides = Split(box.Text(OddsColumn(lv)), 'H');
    if (sides.size() < 2) {
        box.Reject(OddsColumn(lv), "the towers' weights must be followed by 'H' and the heroes' weight");
    }
    const std::vector<float> weights = MainUiHelper::ConvertLStringToLFloat(Split(sides[0], '/'));
    const float towers = std::accumulate(weights.begin(), weights.end(), 0.0f);
    // Towers compete with heroes as one sum. In that example the weights are 100 and 25, so a hero
    // comes in one draw out of five.
    if (MainUiHelper::Pick_Among_Possibility(std::vector{towers, RequireFloat(sides[1])}) == 1) {
        return DrawHero();
    }
    // Once a tower is certain, its grade is drawn from the tower weights alone.
    const int grade = MainUiHelper::Pick_Among_Possibility(weights);
    const UnitType tower = MainUiHelper::PickOne(TowerHelper::GetGradeTowers(TowerGrade{grade}));
    return {RewardType::Tower, ToInt(tower), grade};
}

BoxPrize ShopHelper::OpenPetBox(ShopID shopID, int drawLv, int accountLv) {
    const std::vector<float> houseWeights = GradeWeights(ShopID::Box_House, drawLv);
    // A level without a real list of house weights holds only pets.
    if (houseWeights.size() <= 1 || MainUiHelper::Is_Lotto(50)) {
        const int grade = MainUiHelper::Pick_Among_Possibility(GradeWeights(ShopID::Box_Pet, drawLv));
        // The prize carries the drawn grade, not the pet's minimum: a pet that starts at Normal
        // can come out as Epic.
        return {RewardType::Pet, ToInt(PetHelper::GetRandPet(PetGrade{grade}, ItemAcquisition::Box)), grade};
    }
    const int grade = MainUiHelper::Pick_Among_Possibility(houseWeights);
    // Only houses depend on the account's level as well as on the grade.
    const HouseType house = HouseHelper::GetRandHouse(HouseGrade{grade}, ItemAcquisition::Box, accountLv);
    return {RewardType::House, ToInt(house), grade};
}

std::string ShopHelper::GetPlacement(AdType adType) {
    // The placement is built from the enumerator's name, so renaming an AdType changes the id that
    // is requested.
    return "rv_" + EnumName(adType);
}

}  // namespace game
