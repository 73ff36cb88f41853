/*
 * Keeps nodes only for the cells near the view and maps offsets to indices through `starts_`, the
 * running sum of cell sizes and gaps. ReloadData builds that table from the source. LateTick then
 * compares the offset with it, puts cells that left the view among the spares and asks the source
 * for those that came in. The source gets its nodes from TakeCell, which prefers a spare.
 */
#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"

namespace engine {

REGISTER_COMPONENT(RecyclingList);

void RecyclingList::Load(const Element& element) {
    ScrollView::Load(element);
    cellTemplate_ = element.String("cell");
    if (!Templates::Exists(cellTemplate_)) {
        element.Fail("there is no template " + cellTemplate_);
    }
    // Along depends on the direction, which ScrollView::Load has set by now.
    cellGap_ = Along(element.Vector("gap", {}));
}

void RecyclingList::LateTick() {
    RefreshCells();
}

void RecyclingList::ReloadData(float position) {
    if (!sourceLifetime_.IsAlive()) {
        Fail("The list {} has no source", node()->Path());
    }
    // An empty range: every index lies outside it, so all cells become spares.
    RecycleOutside(0, -1);
    starts_ = {0};
    for (int index = 0, cells = source_->GetNumberOfCells(); index < cells; ++index) {
        // Sizes 100 and 50 with a gap of 10 give starts of 0, 110 and 170; the content is then 170
        // - 10 = 160 long.
        starts_.push_back(starts_.back() + source_->GetCellViewSize(index) + cellGap_);
    }
    Invalidate();
    SetNormalizedPosition(position);
    RefreshCells();
}

Node* RecyclingList::TakeCell() {
    if (spare_.empty()) {
        return Instantiate(cellTemplate_, node());
    }
    const Handle<Node> cell = spare_.back();
    spare_.pop_back();
    cell->SetActive(true);
    return cell;
}

void RecyclingList::JumpToIndex(int index, float viewPoint, float cellPoint, float seconds) {
    if (count() == 0) {
        return;
    }
    Ui::UpdateLayout();
    const auto cell = static_cast<size_t>(std::clamp(index, 0, count() - 1));
    // A cell from 110 to 160 with both points at 0.5 in a view of 80 gives 135 - 40 = 95, which
    // ScrollTo then clamps.
    ScrollTo(Lerp(starts_[cell], starts_[cell + 1] - cellGap_, cellPoint) - viewLength() * viewPoint,
             seconds);
    RefreshCells();
}

int RecyclingList::FirstVisibleIndex() const {
    // A cell of which only a rounding error shows does not count.
    return IndexAt(offset() + cellGap_ + 0.5f);
}

int RecyclingList::IndexAt(float distance) const {
    // The last start not beyond the distance: with starts 0, 110 and 170, a distance of 115 gives
    // index 1. An empty list gives -1 through the outer min.
    const auto begun = std::ranges::upper_bound(starts_, distance) - starts_.begin();
    return std::min(std::max(static_cast<int>(begun) - 1, 0), count() - 1);
}

float RecyclingList::ContentLength(Vec2) {
    return starts_.back() - cellGap_;
}

void RecyclingList::ArrangeCells(const Rect& content) {
    for (const auto& [index, cell] : cells_) {
        const auto at = static_cast<size_t>(index);
        Place(*cell->Get<Widget>(), Span(content, starts_[at], starts_[at + 1] - starts_[at] - cellGap_));
    }
}

void RecyclingList::RefreshCells() {
    if (count() == 0 || !sourceLifetime_.IsAlive() || !node()->IsActive()) {
        return;
    }
    // Cells show through the padding too.
    const float padding = Along(Size()) - viewLength();
    const int first = IndexAt(offset() - padding + 0.5f);
    const int last = IndexAt(offset() + viewLength() + padding - 0.5f);
    // Recycling comes first, so that the cells that left can serve the ones that come in.
    RecycleOutside(first, last);
    for (int index = first; index <= last; ++index) {
        if (!cells_.contains(index)) {
            Node* cell = source_->GetCellView(index);
            cells_[index] = cell->Get<Widget>()->node();
            Invalidate();
        }
    }
}

void RecyclingList::RecycleOutside(int first, int last) {
    // Walks a copy, because the loop erases from `cells_`.
    for (const auto& [index, cell] : std::map(cells_)) {
        if (index < first || index > last) {
            cells_.erase(index);
            spare_.push_back(cell);
            cell->SetActive(false);
        }
    }
}

}  // namespace engine
