// A process-wide value published once during start-up and read without a lock afterwards
// (release/acquire). The publisher keeps the value alive while it is published.
#pragma once

#include <atomic>

namespace nex {

template <class T>
class Publication {
public:
    /// The published value, or nullptr.
    static const T* current() { return slot().load(std::memory_order_acquire); }

    explicit Publication(const T& value) : value_(&value) {
        slot().store(value_, std::memory_order_release);
    }
    ~Publication() {
        const T* expected = value_;
        slot().compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    }
    Publication(const Publication&) = delete;
    Publication& operator=(const Publication&) = delete;

private:
    static std::atomic<const T*>& slot() {
        static std::atomic<const T*> value{nullptr};
        return value;
    }
    const T* value_;
};

}  // namespace nex
