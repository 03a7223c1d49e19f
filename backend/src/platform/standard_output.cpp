/*
 * Serialises callers on one mutex and flushes each line before releasing it.
 */
#include "platform/standard_output.h"

#include <iostream>
#include <mutex>

namespace nex {

void print_line(std::string_view line) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    std::cout << line << '\n' << std::flush;
}

}  // namespace nex
