#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace driver {

// How a picture of the gallery differs from the same picture of another run, such as one of the game before
// a change that may move pixels by a rounding: how many pixels differ, by how much at most in each of red,
// green and blue, and how many of them differ by more than a player could see.
struct PictureDifference {
    int pixels = 0;
    std::array<int, 3> largest{};
    int visible = 0;
    // Pictures of other sizes are not compared.
    bool sizeDiffers = false;
};

// A pixel whose red, green or blue differs by more than this many levels of 255 differs visibly: a change of
// a level or two along an edge, as the device's rounding gives where a picture is drawn in other triangles,
// cannot be seen, and a part that moves or goes changes far more.
inline constexpr int kUnseenLevels = 2;

// `shown`, when given, becomes the picture dimmed to a third of its brightness where it is as it was, red
// where it differs unseen and yellow where it differs visibly.
PictureDifference Compare(const engine::Bitmap& before, const engine::Bitmap& after,
                          engine::Bitmap* shown = nullptr);

// Compares every picture under `folder` with the one of the same name under `before`, writes a picture of
// each difference to `folder`/differences (as Compare shows it), and prints a line for each picture that
// differs or is missing, the worst first, and a summary. Returns whether no pixel differs visibly and no
// picture is missing or of another size.
bool ComparePictures(const std::filesystem::path& folder, const std::filesystem::path& before);

}  // namespace driver
