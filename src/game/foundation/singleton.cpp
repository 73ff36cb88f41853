/*
 * Builds the lasting scene node that carries a singleton, and names it after the class's run-time
 * type.
 */
#include "game/foundation/singleton.h"

#include <cxxabi.h>

namespace game {

Node* CreateSingletonNode(const std::type_info& type) {
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
    const std::string_view name = demangled ? demangled.get() : type.name();
    // "game::Sound_Manager" becomes "Sound_Manager"; without a colon, npos + 1 wraps to 0 and the
    // whole name stays.
    Node* node = Node::Create(name.substr(name.rfind(':') + 1));
    node->KeepAcrossScenes();
    return node;
}

}  // namespace game
