#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

enum class PopUpState : int;

// Guides a new player through the very first battle: the comic, the joystick, the first buff and the first
// build. It reports each step to analytics. In any other battle it removes itself.
class TutoManager : public Component {
public:
    // Whether this is the very first battle.
    static bool IsTuto();
    // Whether this battle is one of those stages of the tutorial map.
    static bool IsTuto(std::initializer_list<int> stages);

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnBegin() override;

private:
    void ComicClosed();
    void TeachMoving();
    void ShowPopup(PopUpState state, bool shown);
    void TeachBuilding();
    void RemindToBuild();
    void ZoomOut();

    void StartStep(const std::string& step);
    void EndStep(const std::string& step, bool passed = true);

    Handle<Node> efTouchHandInGame;  // points at the card bar
    float camPreviousSize = 0;
    // When each running step began, on the real clock.
    std::map<std::string, double> _dictTimer;
};

}  // namespace game
