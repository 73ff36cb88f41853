#pragma once

#include <typeinfo>

#include "engine/scene/node.h"
#include "game/foundation/prelude.h"

namespace game {

// An empty node that outlives scene changes, named after the class.
Node* CreateSingletonNode(const std::type_info& type);

// Base of a component T that is created on first use and lives as long as the process.
template <class T>
class Singleton_Generate : public Component {
public:
    static T& instance() {
        static Handle<T> only;
        if (!only) {
            only = CreateSingletonNode(typeid(T))->template Add<T>();
        }
        return *only;
    }
};

}  // namespace game
