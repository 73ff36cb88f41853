/*
 * Supplies store links and lists of offsets around a tile or a monster. The links are read from
 * the service settings at each call, while the block offsets are built during static
 * initialization and the drop layouts on the first request.
 */
#include "game/foundation/constant.h"

#include "game/foundation/global.h"
#include "game/foundation/main_ui_helper.h"
#include "services/services.h"

namespace game {
namespace {

const services::Settings& Links() {
    return services::Services::Get().settings;
}

std::vector<Vec2> Block(int radius) {
    std::vector<Vec2> offsets;
    // y falls and x rises, so Block(1) starts at (-1, 1), ends at (1, -1) and holds 9 offsets.
    for (int y = radius; y >= -radius; --y) {
        for (int x = -radius; x <= radius; ++x) {
            offsets.push_back({static_cast<float>(x), static_cast<float>(y)});
        }
    }
    return offsets;
}

struct DropRow {
    int count;
    float y;
    float interval;
};

std::vector<Vec2> Rows(std::initializer_list<DropRow> rows) {
    std::vector<Vec2> offsets;
    for (const DropRow& row : rows) {
        for (const Vec2 offset : MainUiHelper::GetIntervalRightAxisVector(row.count, row.interval)) {
            // The helper gives only the horizontal spread; the height comes from the row.
            offsets.push_back({offset.x, row.y});
        }
    }
    return offsets;
}

}  // namespace

#ifdef GLADEWARD_DEVTOOLS
const bool Constant::IsQA = true;
#else
const bool Constant::IsQA = false;
#endif

const std::vector<Vec2> Constant::_3x3 = Block(1);
const std::vector<Vec2> Constant::_5x5 = Block(2);

std::string Constant::STORE_URL() {
    return Links().installUrl;
}

std::string Constant::PATH_GOOGLE() {
    // Any installer store other than OneStore gets the Google Play link.
    return Global::installerStore == InstallerStore::OneStore ? Links().oneStoreUrl : Links().googlePlayUrl;
}

std::string Constant::PATH_IOS() {
    return Links().appStoreUrl;
}

std::vector<Vec2> Constant::horizontalPos(int count) {
    return MainUiHelper::GetIntervalRightAxisVector(count, 1);
}

const std::vector<Vec2>& Constant::dropPos(int count) {
    // The position in this list is the drop count, so the order of the entries matters.
    static const std::vector<std::vector<Vec2>> layouts{
        {},
        {Vec2{0, 0}},
        {{-1, 0}, {1, 0}},
        {{-0.25f, 0.4330127f}, {-0.25f, -0.4330127f}, {0.5f, 0}},
        {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}},
        {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0.5f, -0.5f}, {-0.5f, -0.5f}},
        Rows({{3, 0.5f, 0.5f}, {3, -0.5f, 0.5f}}),
        Rows({{4, 0.5f, 1}, {3, -0.5f, 1}}),
        Rows({{4, 0.5f, 1}, {4, -0.5f, 1}}),
        Rows({{3, 0.5f, 0.5f}, {3, 0, 0.5f}, {3, -0.5f, 0.5f}}),
        Rows({{5, 0.5f, 1}, {5, -0.5f, 1}}),
    };
    // A count above 10 makes at() throw, and so does a negative one, which the cast turns into a
    // huge index. The reference stays valid because the list is static.
    return layouts.at(static_cast<size_t>(count));
}

}  // namespace game
