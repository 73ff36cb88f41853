#include "game/coop/netplay_manager.h"

#include "engine/core/random.h"
#include "engine/scene/time.h"
#include "game/battle/control/game_manager.h"
#include "game/foundation/event_manager.h"

namespace game {
namespace {

constexpr int kSeedLimit = 1000000;

Handle<NetplayManager> current;

// The session's clock. It runs during the match, and announces each second after a short lead-in.
class NetplayTimer : public Component {
public:
    void Tick() override {
        if (!GameManager::_gameStart) {
            return;
        }
        second -= Time::Delta();
        if (second <= 0) {
            second = 1;
            if (++timer >= 0) {
                EventManager::Invoke_Event<UEventType::NetplayTimer>(timer);
            }
        }
    }

private:
    int timer = -5;
    float second = 1;  // until the next increment
};

}  // namespace

REGISTER_COMPONENT(NetplayManager);
REGISTER_COMPONENT(NetplayTimer);

int NetplayManager::GetSeed() {
    return std::accumulate(current->seeds.begin(), current->seeds.end(), 0);
}

void NetplayManager::OnCreate() {
    current = this;
    seeds = {Random::Shared().Range(0, kSeedLimit)};
}

}  // namespace game
