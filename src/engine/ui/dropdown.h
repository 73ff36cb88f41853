#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.h"

namespace engine {

// A button that shows the chosen one of some texts, and opens a list of them all over the screen.
class Dropdown : public Button {
public:
    void Load(const Element& element) override;
    void OnHidden() override;

    const std::vector<std::string>& options() const { return options_; }
    // Keeps the chosen position if it still exists.
    void SetOptions(std::vector<std::string> options);
    int value() const { return value_; }
    // Tells `changed` when that is a change.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    Signal<int> changed;

private:
    void Activate() override;
    void Close();

    std::vector<std::string> options_;
    int value_ = 0;
    Handle<Node> list_;
};

}  // namespace engine
