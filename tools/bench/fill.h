#pragma once

namespace engine {
class DrawList;
}

namespace bench {

// The pixels that a frame's triangles cover, each inside its draw call's clip, over the screen's pixels: how
// many times the device fills the screen, whatever its speed. Transparent parts of a picture count, as the
// device fills them all the same.
double FillRatio(const engine::DrawList& list);

}  // namespace bench
