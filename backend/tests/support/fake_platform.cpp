/*
 * Answers platform queries from fields the test sets, and keeps a list of program starts and
 * opened links instead of performing them. The lock guards those lists, which commands may extend
 * from several threads while a test copies them. The plain query answers are read without it, so
 * set them before other threads ask.
 */
#include "support/fake_platform.h"

#include <algorithm>

namespace nex::testing {

std::vector<SpawnCall> FakePlatform::spawns() const {
    std::lock_guard lock{mutex_};
    return spawns_;
}

std::vector<std::string> FakePlatform::opened_links() const {
    std::lock_guard lock{mutex_};
    return opened_links_;
}

std::optional<std::string> FakePlatform::executable_path() {
    return executable_path_value;
}

platform::EnvLookup FakePlatform::environment(const std::string& name) {
    // Checked first, so a name in both env_invalid and env is answered as invalid.
    if (std::find(env_invalid.begin(), env_invalid.end(), name) != env_invalid.end()) {
        return {std::nullopt, "not valid Unicode"};
    }
    const auto found = env.find(name);
    if (found == env.end()) return {std::nullopt, "variable missing"};
    // A variable set to empty text comes back as a present empty string, unlike a missing one,
    // which has no value.
    return {found->second, ""};
}

std::optional<std::string> FakePlatform::account_name() {
    return account_name_value;
}
std::optional<std::string> FakePlatform::display_name() {
    return display_name_value;
}
std::optional<std::string> FakePlatform::dns_host_name() {
    return dns_host_name_value;
}
std::optional<std::string> FakePlatform::physical_dns_host_name() {
    return physical_dns_host_name_value;
}
std::optional<std::string> FakePlatform::os_description() {
    return os_description_value;
}
std::string FakePlatform::os_family() {
    return os_family_value;
}
std::optional<std::string> FakePlatform::machine_architecture() {
    return machine_architecture_value;
}
std::vector<std::string> FakePlatform::preferred_languages() {
    return preferred_languages_value;
}

platform::SpawnResult FakePlatform::spawn(const std::string& program,
                                          const std::vector<std::string>& args,
                                          const platform::SpawnOptions& options) {
    std::lock_guard lock{mutex_};
    // Recorded whatever spawn_result says, so a test of a failed start can still inspect its
    // arguments.
    spawns_.push_back({program, args, options});
    return spawn_result;
}

std::string FakePlatform::system_program(std::string_view name) {
    // With the default folder, "git" gives "/usr/bin/git"; nothing checks that such a file exists.
    return system_folder + "/" + std::string{name};
}

std::optional<std::string> FakePlatform::open_with_default_handler(const std::string& link) {
    std::lock_guard lock{mutex_};
    // The link is kept even when open_error makes the call fail.
    opened_links_.push_back(link);
    return open_error;
}

std::optional<std::string> FakePlatform::network_drive_listing() {
    return network_drive_listing_value;
}
std::vector<std::string> FakePlatform::network_mount_points() {
    return network_mount_points_value;
}

}  // namespace nex::testing
