#include "state/states.h"

#include <atomic>

namespace nex {
namespace {
std::atomic<const AppState*> g_published{nullptr};
}

const AppState* published_app_state() { return g_published.load(std::memory_order_acquire); }

AppStatePublication::AppStatePublication(const AppState& state) : state_(&state) {
    g_published.store(state_, std::memory_order_release);
}

AppStatePublication::~AppStatePublication() {
    const AppState* expected = state_;
    g_published.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

}  // namespace nex
