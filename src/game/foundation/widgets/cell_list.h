#pragma once

#include <type_traits>
#include <vector>

#include "engine/scene/node.h"
#include "game/foundation/prelude.h"

namespace game {

// The cells of a list are nodes or components. The first comes from the template; more are cloned from it
// when a list is longer than any before, and are then kept.
template <class Cell>
Node* NodeOfCell(const Handle<Cell>& cell) {
    if constexpr (std::is_same_v<Cell, Node>) {
        return cell;
    } else {
        return cell->node();
    }
}

template <class Cell>
void HideCells(const std::vector<Handle<Cell>>& cells) {
    for (const Handle<Cell>& cell : cells) {
        NodeOfCell(cell)->SetActive(false);
    }
}

// Shows the cell at `index`, making it if need be, and returns it to be filled.
template <class Cell>
Cell* ShowCell(std::vector<Handle<Cell>>& cells, size_t index) {
    while (cells.size() <= index) {
        const Node* first = NodeOfCell(cells.at(0));
        Node* clone = first->Clone(first->parent());
        if constexpr (std::is_same_v<Cell, Node>) {
            cells.push_back(clone);
        } else {
            cells.push_back(clone->Get<Cell>());
        }
    }
    NodeOfCell(cells[index])->SetActive(true);
    return cells[index];
}

}  // namespace game
