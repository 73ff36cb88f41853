#pragma once

#include <string_view>

namespace engine {
class DrawList;
}

namespace bench {

// The pixels that a frame's triangles cover, each inside its draw call's clip, over the screen's pixels: how
// many times the device fills the screen, whatever its speed. Transparent parts of a picture count, as the
// device fills them all the same.
double FillRatio(const engine::DrawList& list);

// Where that fill goes: one `fill_<scene>_part` line for each kind of picture, largest first, with the
// screens it fills, the share of them that its pictures leave clear (fully transparent pixels, which
// the device fills for nothing), and the share that later opaque pixels paint over; then
// `fill_<scene>_hidden`, the screens of all that is painted over; and what leaving out what is painted over
// could save at best without changing the picture: `fill_<scene>_hidden_whole`, the triangles painted over
// all over, and `fill_<scene>_hidden_plain`, what is painted over in the rest of those of one colour.
void PrintFillBreakdown(std::string_view scene, const engine::DrawList& list);

// Checks that what a list leaves out could not show: `fill_<scene>_left_out_shown`, the pixels that it paints
// otherwise than `whole`, the same frame drawn with nothing left out, by more than a rounding (0 when all is
// right). Both lists are of one atlas, packed alike.
void PrintShownLeftOut(std::string_view scene, const engine::DrawList& whole, const engine::DrawList& list);

}  // namespace bench
