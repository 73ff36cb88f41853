#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A physics layer. The layers, and which of them meet, are declared in assets/layers.xml; "Default" always
// exists. Looking a name up is a search: keep the result in a static where it is needed every frame.
class Layer {
public:
    static constexpr int kMaxCount = 32;

    Layer() = default;
    // Throws when there is no such layer.
    static Layer Named(std::string_view name);
    // Adds a layer, unless it exists, and lets it meet the blank-separated layers of `meets`.
    static Layer Declare(std::string_view name, std::string_view meets);

    int index() const { return index_; }
    const std::string& name() const;
    // One bit for each layer that this one meets.
    uint32_t MeetsBits() const;
    bool Meets(Layer other) const { return (MeetsBits() >> other.index_ & 1) != 0; }
    bool operator==(const Layer&) const = default;

private:
    int index_ = 0;
};

// A set of layers, for queries.
struct LayerMask {
    uint32_t bits = ~0u;

    LayerMask() = default;
    LayerMask(Layer layer) : bits(1u << layer.index()) {}
    // From blank-separated names.
    static LayerMask Of(std::string_view names);
};

}  // namespace engine
