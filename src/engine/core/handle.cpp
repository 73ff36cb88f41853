/*
 * Manages the flag that a Tracked object shares with the copies of its Lifetime; it outlives the
 * object until the last copy is gone.
 */
#include "engine/core/handle.h"

#include "engine/core/log.h"

namespace engine {

void Lifetime::Release() noexcept {
    if (--flag_->references == 0) {
        delete flag_;
    }
}

Tracked::Tracked() {
    lifetime_.flag_ = new Lifetime::Flag;
}

Tracked::~Tracked() {
    EndLifetime();
}

void FailDeadHandle(bool wasSet) {
    throw Error(wasSet ? "used an object that has been destroyed" : "used an empty handle");
}

}  // namespace engine
