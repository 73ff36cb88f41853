#pragma once

#include "game/player/local_data.h"

namespace game {

// How often each of the lobby's tutorial steps has been shown to this account.
class Tutorial : public LocalData<Tutorial> {
public:
    static constexpr std::string_view NAME = "Tutorial";

    struct Tuto {
        TutoType t{};
        int c = 0;
        void Describe(Fields& f);
    };

    void Save() override { Write(); }
    void Describe(Fields& f);

    bool IsTutoFinished(TutoType t) const;
    void DoTuto(TutoType t);

    std::vector<Tuto> l_t;
};

}  // namespace game
