#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/foundation/ticker_type.h"

namespace game {

// A red dot (the child "Image") that shows while any reason in its `tickers` attribute holds (RedDots). The
// template "Ticker" is the usual one.
class UiTicker : public Component {
public:
    // From now on it watches this reason alone.
    void SetTickerByCode(TickerType t);

    void Load(const Element& element) override;
    void OnShown() override;
    void OnHidden() override;

private:
    void Refresh();

    std::vector<TickerType> l_tickers;
    Handle<Node> _oImage;
};

}  // namespace game
