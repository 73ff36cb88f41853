#pragma once

#include <algorithm>
#include <iterator>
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

// Which end a list of claim rows is walked from. Within the rows that rise, and within those that sink, the
// order is that of the walk: rows that rise come out reversed by a walk from the first, rows that sink by one
// from the last.
enum class ClaimWalk { FromFirst, FromLast };

// The one order of every list of rows with a reward to claim: claimable rows (IsGetAble) rise to the top,
// claimed ones (IsComplete) sink to the bottom, and the rest keep their places between them.
template <class Rows>
void SortClaimRows(const Rows& rows, ClaimWalk walk) {
    const auto place = [](const auto& row) {
        if (row->IsGetAble()) {
            row->node()->SetAsFirstSibling();
        } else if (row->IsComplete()) {
            row->node()->SetAsLastSibling();
        }
    };
    if (walk == ClaimWalk::FromFirst) {
        std::for_each(std::begin(rows), std::end(rows), place);
    } else {
        std::for_each(std::rbegin(rows), std::rend(rows), place);
    }
}

}  // namespace game
