/*
 * Pictures the sign-in popup after a name and passphrase are submitted, and a rewarded video at
 * three moments.
 */
#include "driver/gallery.h"
#include "game/foundation/services/brevanto.h"

GALLERY(sign_in) {
    gallery.Run(
        "popup Popup_SignIn; tap Popup_SignIn/name; type Hazel; tap passphrase; type acorn; tap signIn");
    gallery.Save("sign_in");
}

GALLERY(video) {
    game::Brevanto::instance().Init();
    // Each pass starts the video again and waits longer: 1.1, 2.2, then 3.3 seconds.
    for (int tip = 1; tip <= 3; ++tip) {
        gallery.Step(3);
        game::Brevanto::instance().ShowRewarded(game::AdType::Dia, &gallery, [](bool) {});
        gallery.Wait(1.1f * static_cast<float>(tip));
        gallery.Save(fmt::format("video_{}", tip));
        gallery.Tap("close");
    }
}
