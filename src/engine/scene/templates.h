#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/element.h"
#include "engine/scene/node.h"

namespace engine {

// Scenes, popups, cells, units and effects as XML under assets/templates, found by name.
// docs/templates.md describes the language.
class Templates {
public:
    static bool Exists(std::string_view name);
    // Sorted. Templates that need a parameter can only be included, and are left out.
    static std::vector<std::string> Names();
    // The resolved root element, for templates that are plain data.
    static const Element& Get(std::string_view name);
    // Adds templates from text instead of a file, as tests do.
    static void Define(std::string_view name, std::string_view xml);
    // Puts a template of the same name aside for one of text, as tests do to leave out a scene's own work.
    static void Replace(std::string_view name, std::string_view xml);
    // The theme's value "@name", for code that picks colours at run time.
    static const std::string& ThemeValue(std::string_view name);
    static Color ThemeColour(std::string_view name);
};

// Builds a template under `parent` (null: the current scene) and runs its Load, OnCreate and OnShown steps.
// The root node is named after the template. A template that fails to load throws and leaves nothing behind.
Node* Instantiate(std::string_view name, Node* parent = nullptr);
// The same, standing at a world position from the start.
Node* Instantiate(std::string_view name, Node* parent, Vec2 position);
// Loads a template as Instantiate does, so that every name in it is checked, and throws the nodes away before
// any of them starts.
void CheckTemplate(std::string_view name, Node* parent = nullptr);

template <class T>
T* Instantiate(std::string_view name, Node* parent = nullptr) {
    return Instantiate(name, parent)->Get<T>();
}

}  // namespace engine
