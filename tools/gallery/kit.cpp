/*
 * Pictures the KitGallery and KitViews pages twice each: as opened, then after scripted input,
 * which is typing and a dropdown, then two drags.
 */
#include "driver/gallery.h"

namespace driver {

GALLERY(kit) {
    gallery.Run("open KitGallery; wait 0.1");
    gallery.Save("kit");
    gallery.Run("tap InputField; type Robin; tap Dropdown; wait 0.1");
    gallery.Save("kit_editing");
}

GALLERY(kit_views) {
    gallery.Run("open KitViews; wait 0.1");
    gallery.Save("kit_views");
    gallery.Run("drag 420,780 220,620 0.4; drag 200,300 420,300 0.4; wait 1");
    gallery.Save("kit_views_moved");
}

}  // namespace driver
