/*
 * Keeps one table of layer names and, for each, a mask of the layers it meets. A name's position
 * is both its index and its bit, so names are only ever appended. The first lookup reads the table
 * from XML, and Declare can extend it later.
 */
#include "engine/scene/layer.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/scene/template_library.h"

namespace engine {
namespace {

struct LayerTable {
    std::vector<std::string> names{"Default"};
    std::array<uint32_t, Layer::kMaxCount> meets{};

    int IndexOf(std::string_view name) const {
        const auto found = std::ranges::find(names, name);
        if (found == names.end()) {
            Fail("there is no layer \"{}\"", name);
        }
        return static_cast<int>(found - names.begin());
    }

    void Add(std::string_view name) {
        if (std::ranges::find(names, name) != names.end()) {
            return;
        }
        // Each index must fit a bit of a 32-bit mask, so 31 is the last.
        if (names.size() == Layer::kMaxCount) {
            Fail("layer \"{}\" is one too many", name);
        }
        names.emplace_back(name);
    }

    // Meeting is mutual: connecting layer 1 to "Default" sets bit 0 in meets[1] and bit 1 in
    // meets[0].
    void Connect(std::string_view name, std::string_view others) {
        const int index = IndexOf(name);
        for (const std::string_view other : Words(others)) {
            meets[index] |= 1u << IndexOf(other);
            meets[IndexOf(other)] |= 1u << index;
        }
    }
};

LayerTable ReadTable() {
    LayerTable table;
    const Element root = TemplateLibrary::ParseFile(Resources::Root() / "assets/layers.xml");
    for (const Element* layer : root.Data("layer")) {
        table.Add(layer->String("name"));
    }
    // A second pass, so that a layer can meet one listed after it.
    for (const Element* layer : root.Data("layer")) {
        table.Connect(layer->String("name"), layer->String("meets", ""));
    }
    TemplateLibrary::CheckAllRead(root);
    return table;
}

LayerTable& Table() {
    static LayerTable table = ReadTable();
    return table;
}

}  // namespace

Layer Layer::Named(std::string_view name) {
    Layer layer;
    layer.index_ = Table().IndexOf(name);
    return layer;
}

Layer Layer::Declare(std::string_view name, std::string_view meets) {
    Table().Add(name);
    Table().Connect(name, meets);
    return Named(name);
}

// The reference may dangle once Declare adds a layer, as the vector can reallocate.
const std::string& Layer::name() const {
    return Table().names[index_];
}

uint32_t Layer::MeetsBits() const {
    return Table().meets[index_];
}

LayerMask LayerMask::Of(std::string_view names) {
    LayerMask mask;
    // A new mask holds every layer; cleared first, empty `names` gives an empty set.
    mask.bits = 0;
    for (const std::string_view name : Words(names)) {
        mask.bits |= 1u << Layer::Named(name).index();
    }
    return mask;
}

}  // namespace engine
