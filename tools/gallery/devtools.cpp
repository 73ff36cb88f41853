#include "driver/gallery.h"
#include "driver/targets.h"
#include "engine/scene/node.h"
#include "engine/ui/scroll_view.h"

namespace {

// The menu at its top and scrolled to its end, so that every section is seen.
void ShowMenu(driver::Gallery& gallery, std::string_view menu, std::string_view name) {
    gallery.Run(fmt::format("tap UiFPS; wait 0.5; wait-for {}", menu));
    gallery.Save(fmt::format("{}_top", name));
    auto* sections = gallery.Find(fmt::format("{}/sections", menu))->Get<engine::ScrollView>();
    sections->ScrollTo(sections->offset() + 1100);
    gallery.Wait(0.3f);
    gallery.Save(fmt::format("{}_middle", name));
    sections->ScrollTo(sections->MaxOffset());
    gallery.Wait(0.3f);
    gallery.Save(fmt::format("{}_end", name));
}

}  // namespace

GALLERY(devtools) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 1");
    gallery.Save("devtools_lobby_counter");
    ShowMenu(gallery, "Popup_Cheat_OutGame", "devtools_lobby_menu");

    gallery.Run(
        "scene 90.TestScript; wait 0.5; tap original; type 12 40 7.5 300; key Enter; tap convert; wait 0.3");
    gallery.Save("devtools_test_script");
    gallery.Run("scene 91.ClientServer; wait 1; tap copy; wait 1");
    gallery.Save("devtools_record_inspector");

    // With no co-op server to reach, it says why it could not match.
    gallery.Run("scene 92.TestScene; wait 2");
    gallery.Save("devtools_test_scene");
    gallery.Run("tap back; wait 1");

    gallery.Run("battle Stage_1; wait 2");
    // The buffs that the battle opens with come first.
    while (!driver::FindVisible("buffCard").empty()) {
        gallery.Run("tap buffCard; wait 0.5");
    }
    ShowMenu(gallery, "Popup_Cheat_InGame", "devtools_battle_menu");
}
