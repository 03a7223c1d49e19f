// One read of a source shared by the calls that wait for it at the same moment. A call is answered
// only from a read that began after the call arrived, so no answer is older than its question;
// many calls queued together still cost one read, and so do the calls that arrive while a read
// runs: they wait for it to end and share the one read after it, rather than each starting a read
// beside it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace nex {

template <class Value>
class SharedRead {
public:
    using Clock = std::chrono::steady_clock;
    using Reader = std::function<Value(const std::string& source)>;

    /// A read of the same source still running when a call comes is waited for until it has run
    /// for `patience`: a source that is slow or stuck (a network folder gone) holds no call
    /// longer, the call then reads on its own.
    explicit SharedRead(Reader read, Clock::duration patience = std::chrono::milliseconds(50))
        : read_(std::move(read)), patience_(patience) {}

    /// What `read` gives for `source`, from a read that began after `arrived`: the latest such
    /// read (waited for while it runs), else a new one made by this call once the read running
    /// before it has ended. An exception of the read reaches every call that shares it.
    std::shared_ptr<const Value> get(const std::string& source, Clock::time_point arrived) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (latest_ && latest_->source == source && latest_->began > arrived) {
                const std::shared_ptr<Flight> flight = latest_;
                settled_.wait(lock, [&] { return flight->done; });
                return flight->answer();
            }
            if (!latest_ || latest_->done || latest_->source != source) break;
            const std::shared_ptr<Flight> running = latest_;
            const bool ended = settled_.wait_until(lock, running->began + patience_, [&] {
                return running->done || latest_ != running;
            });
            if (!ended) break;
        }
        const auto flight = std::make_shared<Flight>(source, Clock::now());
        latest_ = flight;
        lock.unlock();
        std::shared_ptr<const Value> value;
        std::exception_ptr error;
        try {
            value = std::make_shared<const Value>(read_(source));
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        flight->value = std::move(value);
        flight->error = error;
        flight->done = true;
        settled_.notify_all();
        return flight->answer();
    }

private:
    struct Flight {
        Flight(std::string from, Clock::time_point at) : source(std::move(from)), began(at) {}
        std::shared_ptr<const Value> answer() const {
            if (error) std::rethrow_exception(error);
            return value;
        }
        std::string source;
        Clock::time_point began;
        bool done = false;
        std::shared_ptr<const Value> value;
        std::exception_ptr error;
    };

    Reader read_;
    const Clock::duration patience_;
    std::mutex mutex_;
    std::condition_variable settled_;
    std::shared_ptr<Flight> latest_;  ///< The read begun last; only calls older than it use it.
};

}  // namespace nex
