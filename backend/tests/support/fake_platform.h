// A platform with canned answers for the tests: every fact is a public field, every start is
// recorded, and failures are made by setting the answers.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace nex::testing {

/// One recorded call of spawn().
struct SpawnCall {
    std::string program;
    std::vector<std::string> args;
    platform::SpawnOptions options;
};

/// Platform whose answers are set by the test. Defaults describe a plain Linux workstation.
/// Install it with `platform::ScopedPlatform scoped{fake};`.
class FakePlatform : public platform::Platform {
public:
    std::optional<std::string> executable_path_value = "/opt/nex/nex";
    /// Variables that are set; a name absent here is "variable missing".
    std::map<std::string, std::string> env;
    /// Variables that exist but are not valid Unicode.
    std::vector<std::string> env_invalid;
    std::optional<std::string> account_name_value = "tester";
    std::optional<std::string> display_name_value = "Test User";
    std::optional<std::string> dns_host_name_value = "host.example.test";
    std::optional<std::string> physical_dns_host_name_value = "host";
    std::optional<std::string> os_description_value = "Debian GNU/Linux 12 (bookworm) 6.1.0";
    std::string os_family_value = "Linux";
    std::optional<std::string> machine_architecture_value = "x86_64";
    std::vector<std::string> preferred_languages_value = {"en-US"};
    /// Answer of every spawn() (started, output, exit code...).
    platform::SpawnResult spawn_result{true, "", "", "", 0};
    /// Folder that system_program() puts in front of the name.
    std::string system_folder = "/usr/bin";
    /// Error text of open_with_default_handler(); absent = success.
    std::optional<std::string> open_error;
    std::optional<std::string> network_drive_listing_value;
    std::vector<std::string> network_mount_points_value;

    /// Calls recorded so far (copies, safe while other threads spawn).
    std::vector<SpawnCall> spawns() const;
    std::vector<std::string> opened_links() const;

    std::optional<std::string> executable_path() override;
    platform::EnvLookup environment(const std::string& name) override;
    std::optional<std::string> account_name() override;
    std::optional<std::string> display_name() override;
    std::optional<std::string> dns_host_name() override;
    std::optional<std::string> physical_dns_host_name() override;
    std::optional<std::string> os_description() override;
    std::string os_family() override;
    std::optional<std::string> machine_architecture() override;
    std::vector<std::string> preferred_languages() override;
    platform::SpawnResult spawn(const std::string& program, const std::vector<std::string>& args,
                                const platform::SpawnOptions& options) override;
    std::string system_program(std::string_view name) override;
    std::optional<std::string> open_with_default_handler(const std::string& link) override;
    std::optional<std::string> network_drive_listing() override;
    std::vector<std::string> network_mount_points() override;

private:
    mutable std::mutex mutex_;
    std::vector<SpawnCall> spawns_;
    std::vector<std::string> opened_links_;
};

}  // namespace nex::testing
