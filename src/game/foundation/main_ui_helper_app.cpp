// What MainUiHelper asks of the scene, the device and the outside services.

#include "engine/platform/app.h"
#include "engine/platform/input.h"
#include "engine/scene/node.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "game/foundation/global.h"
#include "game/foundation/main_ui_helper.h"

namespace game {

// `parent` must not be null and is never itself a match. Each level checks all its children by
// name before going deeper, but then follows one branch to its end, so a deep match under the
// first child wins over a nearer one under the second.
Node* MainUiHelper::FindRecursively(Node* parent, std::string_view name) {
    const auto& children = parent->children();
    if (const auto child = std::ranges::find(children, name, &Node::name); child != children.end()) {
        return *child;
    }
    for (Node* child : children) {
        if (Node* found = FindRecursively(child, name)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<Node*> MainUiHelper::RayCastUI() {
    std::vector<Node*> nodes;
    for (const Widget* widget : Ui::HitTestAll(Input::pointerPosition())) {
        nodes.push_back(widget->node());
    }
    return nodes;
}

bool MainUiHelper::IsOnUI(std::string_view tag) {
    // Looks at every element under the pointer, not just the front one, so a tagged element counts
    // even when covered.
    return std::ranges::any_of(RayCastUI(), [tag](const Node* node) { return node->HasTag(tag); });
}

bool MainUiHelper::IsOnUI() {
    // Without a touch the answer is false, wherever the pointer rests.
    return !Input::touches().empty() && Ui::IsPointerOverUi();
}

InstallerStore MainUiHelper::GetAndroidStore() {
    return InstallerStore::GooglePlay;
}

void MainUiHelper::Quit() {
    App::Quit();
}

}  // namespace game
