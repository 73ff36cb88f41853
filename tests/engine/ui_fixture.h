#pragma once

#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "world_fixture.h"

namespace engine {

// A screen of the design size, so that units are pixels, played with real touches.
class UiTest : public WorldTest {
protected:
    UiTest() {
        Screen::SetSize(1080, 1920);
        Input::Reset();
    }

    void Show(const std::string& widgets) { canvas_ = Make("<Canvas>" + widgets + "</Canvas>"); }

    template <class T = Widget>
    T* Find(std::string_view path) const {
        return canvas_->Find<T>(path);
    }

    Vec2 Centre(std::string_view path) const { return Find(path)->ScreenRect().Centre(); }

    // "left top width height", in whole pixels from the top left.
    std::string Box(std::string_view path) const {
        const Rect rect = Find(path)->ScreenRect();
        return fmt::format("{} {} {} {}", RoundToInt(rect.min.x), RoundToInt(Screen::size().y - rect.max.y),
                           RoundToInt(rect.Size().x), RoundToInt(rect.Size().y));
    }

    static void Frames(int count = 1) {
        for (int frame = 0; frame < count; ++frame) {
            Input::BeginFrame();
            Ui::ProcessInput();
            World::Step(1.0f / 60);
        }
    }

    void Press(Vec2 point) {
        finger_ = point;
        Input::InjectTouchDown(0, point);
        Frames();
    }

    void Slide(Vec2 way, int frames = 10) {
        for (int frame = 0; frame < frames; ++frame) {
            finger_ += way / static_cast<float>(frames);
            Input::InjectTouchMove(0, finger_);
            Frames();
        }
    }

    void Lift() const {
        Input::InjectTouchUp(0, finger_);
        Frames();
    }

    void Tap(Vec2 point) {
        Press(point);
        Lift();
    }

    // The finger rests before it lifts, so nothing is thrown.
    void Drag(Vec2 from, Vec2 way) {
        Press(from);
        Slide(way);
        Frames(30);
        Lift();
    }

    Handle<Node> canvas_;

private:
    Vec2 finger_;
};

}  // namespace engine
