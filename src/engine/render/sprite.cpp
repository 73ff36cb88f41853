/*
 * Turns SVG files into artworks, either one picture of a whole file or a rig with a picture for
 * each part. SvgFile parses a file, and its Without writes out a copy lacking the unwanted
 * elements and stores it in one growing list, where the position is the artwork's id. Rig::Find
 * and Sprite::Find do this on the first request for a name and answer later ones from their own
 * maps. The list and maps live as long as the program and are changed without a lock, so lookups
 * must not run on two threads at once.
 */
#include "engine/render/sprite.h"

#include <deque>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/artwork.h"

namespace engine {
namespace {

// A figure stands on y = 116 of a view box 128 high.
constexpr float kGroundLine = 116.0f / 128;

const ResourceIndex& Index() {
    static const ResourceIndex index("assets/sprites", ".svg");
    return index;
}

// Every picture made so far. Its place here is its id, by which the atlas knows it.
std::deque<Artwork>& Artworks() {
    // A deque, because adding at its end leaves the earlier elements where they are, and sprites
    // refer to them there. Removing one would shift the ids.
    static std::deque<Artwork> artworks;
    return artworks;
}

bool IsGroup(pugi::xml_node node) {
    return std::string_view(node.name()) == "g";
}

// A group without an id is no part; what it holds counts towards the part around it.
bool IsPart(pugi::xml_node node) {
    return IsGroup(node) && node.attribute("id");
}

bool IsShape(pugi::xml_node node) {
    const std::string_view name = node.name();
    return name == "path" || name == "rect" || name == "circle" || name == "ellipse" || name == "line" ||
           name == "polygon" || name == "polyline";
}

bool Shows(pugi::xml_node node, std::string_view when) {
    // A missing attribute reads as empty text, so such a node matches neither "picture" nor
    // "never".
    return node.attribute("data-show").value() == when;
}

template <class Predicate>
void RemoveIf(pugi::xml_node parent, Predicate unwanted) {
    for (pugi::xml_node child = parent.first_child(); child;) {
        // Taken first, since the child is no longer valid once removed. The node passed in at the
        // start is itself never tested, so the svg element stays.
        const pugi::xml_node next = child.next_sibling();
        if (unwanted(child)) {
            parent.remove_child(child);
        } else {
            RemoveIf(child, unwanted);
        }
        child = next;
    }
}

// The part that a node belongs to; empty outside all parts.
std::string_view OwnerOf(pugi::xml_node node) {
    while (node && !IsPart(node)) {
        node = node.parent();
    }
    // Past the top of the document the node is null and gives an empty id, which is also the name
    // Rig::Find uses for the base part.
    return node.attribute("id").value();
}

// One parsed sprite file.
class SvgFile {
public:
    explicit SvgFile(std::string_view name) : name_(name) {
        const std::filesystem::path* path = Index().Find(name);
        if (!path) {
            Fail("unknown sprite \"{}\"", name);
        }
        if (const pugi::xml_parse_result result = document_.load_file(path->c_str()); !result) {
            Fail("{}: {}", path->string(), result.description());
        }
        const std::vector<float> box = Numbers(root(), "viewBox");
        if (box.size() != 4 || box[2] <= 0 || box[3] <= 0) {
            Fail("{}: the svg element needs a viewBox", path->string());
        }
        origin_ = {box[0], box[1]};
        size_ = {box[2], box[3]};
        // The picture's own size becomes that of its view box, so a box of 64 by 128 gives a width
        // of 64 and a height of 128. The old attribute goes first, or there would be two of the
        // same name.
        for (const auto& [attribute, length] : {std::pair("width", size_.x), std::pair("height", size_.y)}) {
            root().remove_attribute(attribute);
            root().append_attribute(attribute) = length;
        }
    }

    pugi::xml_node root() const { return document_.document_element(); }
    Vec2 size() const { return size_; }

    // One number holds for all four edges, and none means 0.
    SliceBorder Border() const {
        const std::vector<float> edges = Numbers(root(), "data-slice");
        if (edges.size() == 4) {
            return {edges[0], edges[1], edges[2], edges[3]};
        }
        if (edges.size() > 1) {
            Fail("sprite {}: data-slice takes one number or four", name_);
        }
        const float all = edges.empty() ? 0 : edges[0];
        return {all, all, all, all};
    }

    // The result is 0 when the file sets no limit, which a given number cannot be, as it must be
    // at least 1.
    float LargestRaster() const {
        const std::vector<float> pixels = Numbers(root(), "data-largest");
        if (pixels.size() > 1 || (!pixels.empty() && pixels[0] < 1)) {
            Fail("sprite {}: data-largest takes one number of pixels, at least 1", name_);
        }
        return pixels.empty() ? 0 : pixels[0];
    }

    // The file gives pivots in view box coordinates, while the result counts from the box's
    // corner: with an origin of (-10, -20), a pivot of "5 5" becomes (15, 25). The fallback must
    // already count from the corner.
    Vec2 Pivot(pugi::xml_node node, Vec2 fallback) const {
        const std::vector<float> pivot = Numbers(node, "data-pivot");
        if (!pivot.empty() && pivot.size() != 2) {
            Fail("sprite {}: data-pivot takes two numbers", name_);
        }
        return pivot.empty() ? fallback : Vec2{pivot[0], pivot[1]} - origin_;
    }

    // The file without some of its elements; none when `isPart` and no shape is left.
    template <class Predicate>
    Sprite Without(std::string name, bool isPart, Predicate unwanted) const {
        // Work on a copy, as one file is cut once for each part of a rig.
        pugi::xml_document copy;
        copy.reset(document_);
        RemoveIf(copy.document_element(), unwanted);
        // Returning before the list grows means that an empty part takes up no id.
        if (isPart && !copy.find_node(IsShape)) {
            return {};
        }
        std::ostringstream text;
        copy.save(text, "", pugi::format_raw | pugi::format_no_declaration);
        std::deque<Artwork>& artworks = Artworks();
        const auto id = static_cast<std::uint32_t>(artworks.size());
        artworks.push_back(
            {id, std::move(name), std::move(text).str(), size_, Border(), isPart, LargestRaster()});
        return Sprite(artworks.back());
    }

private:
    // Accepts commas or spaces between numbers. A missing attribute gives an empty list, which
    // callers take as not set.
    std::vector<float> Numbers(pugi::xml_node node, const char* attribute) const {
        std::string text = node.attribute(attribute).value();
        std::ranges::replace(text, ',', ' ');
        std::vector<float> numbers;
        for (const std::string_view word : Words(text)) {
            const std::optional<float> number = ParseFloat(word);
            if (!number) {
                Fail("sprite {}: {} holds \"{}\", which is no number", name_, attribute, word);
            }
            numbers.push_back(*number);
        }
        return numbers;
    }

    std::string name_;
    pugi::xml_document document_;
    Vec2 origin_;
    Vec2 size_;
};

// Only shapes of other parts go; their groups stay, so that transforms and styles set on an outer
// group still reach this part's shapes.
Sprite CutPart(const SvgFile& file, const Rig& rig, std::string_view part) {
    return file.Without(fmt::format("{}/{}", rig.name, part), true, [part](pugi::xml_node node) {
        return Shows(node, "picture") || (IsShape(node) && OwnerOf(node) != part);
    });
}

// Walks the groups depth first, so a part always stands after its parent in the list. With an arm
// inside a body, the base is 0, the body 1 with parent 0, and the arm 2 with parent 1. The parent
// is an index because the list may move as it grows.
void AddParts(const SvgFile& file, pugi::xml_node group, int parent, Rig& rig) {
    for (const pugi::xml_node child : group.children("g")) {
        if (Shows(child, "picture")) {
            continue;
        }
        if (!IsPart(child)) {
            // A plain group adds no level: parts inside it hang on the same parent.
            AddParts(file, child, parent, rig);
            continue;
        }
        const std::string name = child.attribute("id").value();
        // Shapes are matched to parts by id alone, so two parts of one name would each get the
        // shapes of both.
        if (std::ranges::count(rig.parts, name, &Rig::Part::name) > 0) {
            Fail("sprite {} has two parts named {}", rig.name, name);
        }
        // A part without its own pivot turns about its parent's. One without shapes still joins
        // the list, with an empty sprite, so its children keep their parent.
        rig.parts.push_back(
            {name, parent, file.Pivot(child, rig.parts[static_cast<std::size_t>(parent)].pivot),
             child.attribute("data-level").as_int(), Shows(child, "never"), CutPart(file, rig, name)});
        AddParts(file, child, static_cast<int>(rig.parts.size()) - 1, rig);
    }
}

std::vector<std::string>& FoundRigs() {
    static std::vector<std::string> names;
    return names;
}

std::vector<std::string>& FoundSprites() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

const Artwork* FindArtwork(std::uint32_t id) {
    const std::deque<Artwork>& artworks = Artworks();
    return id < artworks.size() ? &artworks[id] : nullptr;
}

const std::vector<std::string>& Rig::Found() {
    return FoundRigs();
}

const std::vector<std::string>& Sprite::Found() {
    return FoundSprites();
}

const Rig& Rig::Find(std::string_view name) {
    static StringMap<Rig> rigs;
    if (const auto found = rigs.find(name); found != rigs.end()) {
        return found->second;
    }
    const SvgFile file(name);
    Rig rig{std::string(name), file.size()};
    // Without a pivot on the svg element, the feet are at the middle of the ground line: (64, 116)
    // in a box of 128 by 128.
    const Vec2 feet = file.Pivot(file.root(), {rig.size.x / 2, rig.size.y * kGroundLine});
    // The base holds the shapes outside all parts. It must come before AddParts, which reads the
    // pivot of part 0.
    rig.parts.push_back({.pivot = feet, .sprite = CutPart(file, rig, "")});
    AddParts(file, file.root(), 0, rig);
    FoundRigs().emplace_back(name);
    return rigs.emplace(name, std::move(rig)).first->second;
}

Sprite Sprite::Find(std::string_view name) {
    static StringMap<Sprite> sprites;
    if (const auto found = sprites.find(name); found != sprites.end()) {
        return found->second;
    }
    const std::size_t at = name.find('@');
    // "hut@3" asks for level 3 and "hut" for level 1. The whole name is the key, so "hut" and
    // "hut@1" become two artworks.
    const std::optional<int> level = at == std::string_view::npos ? 1 : ParseInt(name.substr(at + 1));
    if (!level) {
        Fail("the sprite \"{}\" has no level after its @", name);
    }
    const Sprite sprite =
        SvgFile(name.substr(0, at)).Without(std::string(name), false, [&](pugi::xml_node node) {
            // Elements up to the asked level stay, so level 3 also shows those of 1 and 2. One
            // without a level counts as 0 and always passes, and anything below 1 is raised to 1.
            return Shows(node, "never") || node.attribute("data-level").as_int() > std::max(*level, 1);
        });
    FoundSprites().emplace_back(name);
    return sprites[std::string(name)] = sprite;
}

bool Sprite::Exists(std::string_view name) {
    // Only the file is looked up; the level after the @ is not checked.
    return Index().Find(name.substr(0, name.find('@'))) != nullptr;
}

std::vector<std::filesystem::path> Sprite::Files() {
    std::vector<std::filesystem::path> files;
    for (const std::string& name : Index().Names()) {
        files.push_back(*Index().Find(name));
    }
    // Sorted, so the result does not depend on the order of the index.
    std::ranges::sort(files);
    return files;
}

const std::string& Sprite::name() const {
    // A reference is returned, so the empty name has to outlive the call.
    static const std::string none;
    return artwork_ ? artwork_->name : none;
}

Vec2 Sprite::size() const {
    return artwork_ ? artwork_->size : Vec2{};
}

SliceBorder Sprite::border() const {
    return artwork_ ? artwork_->border : SliceBorder{};
}

// Unlike the name, size and border, this has no empty value to give for a sprite without artwork.
const Artwork& Sprite::artwork() const {
    if (!artwork_) {
        Fail("the sprite is none");
    }
    return *artwork_;
}

}  // namespace engine
