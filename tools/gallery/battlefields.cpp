#include "driver/battle.h"
#include "driver/gallery.h"
#include "game/foundation/popups/popup_manager.h"

namespace {

using namespace game;

// A few seconds into the first wave, with whatever choice came up put aside.
void ShowBattle(driver::Gallery& gallery, std::string_view battle, const std::string& name) {
    gallery.StartBattle(battle);
    gallery.Wait(1.5f);
    PopUpManager::HideAll();
    gallery.Wait(8);
    gallery.Save("field_" + name);
}

}  // namespace

GALLERY(field_stages) {
    int stage = 0;
    for (const char* look : {"meadow", "autumn", "desert", "swamp", "cave", "ice", "ruin", "volcano"}) {
        ShowBattle(gallery, fmt::format("Stage_1:{}", stage), look);
        stage += 4;
    }
}

GALLERY(field_modes) {
    for (const MapType type : EnumValues<MapType>()) {
        if (type != MapType::None && type != MapType::Stage_1) {
            // The first tutorial battle opens with a comic.
            ShowBattle(gallery, EnumName(type) + (type == MapType::Tuto ? ":1" : ""), EnumName(type));
        }
    }
}
