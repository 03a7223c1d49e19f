/*
 * Supplies an error code whose category is one function-local static, so codes from separate calls
 * share its address and compare equal.
 */
#include "platform/regular_file.h"

#include <string>

namespace nex::platform {
namespace {

class RegularFileCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "regular file"; }
    std::string message(int) const override { return "not a regular file"; }
};

}  // namespace

std::error_code not_a_regular_file() {
    static const RegularFileCategory category;
    return {1, category};
}

}  // namespace nex::platform
