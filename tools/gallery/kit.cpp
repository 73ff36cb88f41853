#include "driver/gallery.h"

namespace driver {

GALLERY(kit) {
    gallery.Run("open KitGallery; wait 0.1");
    gallery.Save("kit");
    gallery.Run("tap InputField; type Robin; tap Dropdown; wait 0.1");
    gallery.Save("kit_editing");
}

}  // namespace driver
