#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

// Pixels in memory, top row first; RGBA, not premultiplied. A new bitmap is transparent white.
struct Bitmap {
    using Pixel = std::array<std::uint8_t, 4>;

    Bitmap() = default;
    Bitmap(int width, int height)
        : width(width),
          height(height),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), {255, 255, 255, 0}) {}

    Pixel& At(int x, int y) { return pixels[Index(x, y)]; }
    const Pixel& At(int x, int y) const { return pixels[Index(x, y)]; }

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

private:
    // Row by row, multiplied as std::size_t so that a large picture cannot overflow an int.
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

}  // namespace engine
