#pragma once

namespace engine {

// How a scrolled view moves along one axis, in design units from the start of its content: it follows a
// finger, gives way beyond its ends, coasts when let go and springs back inside. The view keeps the offset
// itself; ScrollView moves along one axis, PanView along two.
class ScrollAxis {
public:
    // A turn of the wheel by one notch, in design units.
    static constexpr float kWheelStep = 180;

    // How far the content reaches beyond the view.
    float max() const { return max_; }
    // Keeps a free offset within the new reach; returns it.
    float SetMax(float max, float offset, bool held);
    // The speed to keep coasting with, in units per second.
    float velocity() const { return velocity_; }
    void SetVelocity(float velocity) { velocity_ = velocity; }

    // A finger takes hold of content at this offset.
    void Grab(float offset);
    // The finger moved the content by `travel`; returns the offset it now shows.
    float Pull(float travel);
    // Learns the finger's speed over a frame that it held on.
    void Follow(float seconds);
    // A frame without a finger, from `offset`: returns where it has coasted or sprung back to.
    float Coast(float offset, float seconds);
    // Comes to rest there, as when code moves it.
    void Stop(float offset);
    // A finger landed on it: it stops, and returns whether it was moving so fast that the press is no tap.
    bool Catch();

private:
    float max_ = 0;
    float velocity_ = 0;
    // Where the finger would have the offset if the ends did not resist, now and a frame ago.
    float pulled_ = 0;
    float lastPulled_ = 0;
};

}  // namespace engine
