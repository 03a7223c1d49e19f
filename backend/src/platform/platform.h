// What the operating system provides: one interface, a POSIX and a Win32 implementation, and a fake
// in the tests. Nothing above this folder includes a system header.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nex::platform {

/// An environment variable: its value, or why there is none ("variable missing", "not valid
/// Unicode").
struct EnvLookup {
    std::optional<std::string> value;
    std::string reason;
};

/// How a program is started.
struct SpawnOptions {
    bool no_window = false;       ///< Windows: CREATE_NO_WINDOW; elsewhere no effect.
    bool capture_output = false;  ///< Wait for the program and keep its standard output and error.
};

/// What came of a start. With capture_output the call returns after the program ended.
struct SpawnResult {
    bool started = false;
    std::string error;         ///< The system's description when the program could not be started.
    std::string output;        ///< Captured standard output (raw bytes), with capture_output only.
    std::string error_output;  ///< Captured standard error (raw bytes), with capture_output only.
    int exit_code = -1;
};

/// The facts and services of the operating system that the launcher uses. Every text is UTF-8.
/// Implementations are safe to call from any thread.
class Platform {
public:
    virtual ~Platform() = default;

    /// Full path of the running executable; absent when the system cannot name it.
    virtual std::optional<std::string> executable_path() = 0;
    /// An environment variable; absent when unset or not valid Unicode.
    virtual EnvLookup environment(const std::string& name) = 0;

    /// Account name of the current user (the log's user line, user name of admin mode).
    virtual std::optional<std::string> account_name() = 0;
    /// The user's full display name from the system's directory of accounts.
    virtual std::optional<std::string> display_name() = 0;
    /// The machine's DNS host name, and the physical one (the fallback).
    virtual std::optional<std::string> dns_host_name() = 0;
    virtual std::optional<std::string> physical_dns_host_name() = 0;
    /// The operating system in words, e.g. "Windows 10.0.19045 (Workstation)".
    virtual std::optional<std::string> os_description() = 0;
    /// The family name used when the description cannot be read ("Windows", "Linux").
    virtual std::string os_family() = 0;
    /// The machine's processor architecture (not the process's): "x86_64", "arm64", ...
    virtual std::optional<std::string> machine_architecture() = 0;
    /// The user's preferred user-interface languages, most preferred first (e.g. "fr-FR").
    virtual std::vector<std::string> preferred_languages() = 0;

    /// Starts `program` (a full path) with `args`, never through a shell. Without capture_output
    /// the call returns as soon as the program started and nothing of it is kept.
    virtual SpawnResult spawn(const std::string& program, const std::vector<std::string>& args,
                              const SpawnOptions& options) = 0;
    /// Full path of a program of the system's own folder ("cmd.exe", "explorer.exe" on Windows,
    /// "xdg-open" on Linux), never searched in the current or the launcher's folder.
    virtual std::string system_program(std::string_view name) = 0;
    /// Hands a link to the system's default handler; an error text on failure.
    virtual std::optional<std::string> open_with_default_handler(const std::string& link) = 0;
    /// Raw listing of the mapped network drives (Windows: output of "cmd /C net use");
    /// absent when it cannot be obtained.
    virtual std::optional<std::string> network_drive_listing() = 0;
    /// Mount points of network file systems (Linux: cifs, nfs, sshfs... of /proc/self/mounts).
    virtual std::vector<std::string> network_mount_points() = 0;
};

/// The program that shows a folder in the file manager: Explorer on Windows, else the desktop's
/// opener; a full path from the system's own folder.
std::string file_manager(Platform& os);

/// The platform in use: the real one unless a test installed another.
Platform& current();

/// Installs `replacement` (not owned) for the life of the object; tests only.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform& replacement);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Platform* previous_;
};

/// Whether the bridge path text `text` can name a file to the system: it holds no NUL character,
/// which every system call takes for the end of the text (so it would name another file).
bool is_system_path(std::string_view text);

/// One entry of a folder as the listing reports it, links not followed.
struct ListedEntry {
    std::filesystem::path name;  ///< The entry's own name, exactly as the system gives it.
    /// A folder proper: not a symbolic link, nor a reparse point that stands for another name.
    bool is_folder = false;
    /// The length the listing reports for the entry itself (a link's own length).
    std::uint64_t length = 0;
};

/// The entries of `folder` with their type and length, in no particular order; absent when the
/// folder cannot be listed or the metadata of one of its entries cannot be read.
std::optional<std::vector<ListedEntry>> list_entries(const std::filesystem::path& folder);

/// The file-system path of a bridge path text. POSIX turns `\` into `/`; Windows reads UTF-8.
/// Callers refuse a text that is not a system path first.
std::filesystem::path fs_path(std::string_view text);
/// A bridge path text as the system and other programs read it, for a path that leaves the
/// program (a started program, its path arguments): POSIX turns `\` into `/`. Absent when it is
/// not a system path.
std::optional<std::string> system_path_text(std::string_view text);
/// The UTF-8 text of a file-system path.
std::string path_text(const std::filesystem::path& path);

/// Where the folder `path` really is, whatever links or junctions lead to it: the same text for
/// every path of one folder (device and file numbers). Absent when `path` is no folder (links
/// followed) or cannot be asked about.
std::optional<std::string> folder_identity(std::string_view path);

/// `text` (UTF-8) lower-cased with the system's Unicode case mapping and no language's own rules:
/// ICU's full mapping on Linux (U+0130 becomes "i" U+0307, a final sigma U+03C2); on Windows the
/// linguistic casing of LCMapStringEx, after those two rules of the full mapping.
std::string lower_case(std::string_view text);

/// `text` (UTF-8) in UTF-16, each unit outside the surrogates upper-cased to one unit by the
/// simple mapping of no language, as NTFS folds names: ICU on Linux, LCMapStringEx on Windows.
/// An invalid sequence becomes U+FFFD.
std::u16string upper_case_units(std::string_view text);

/// From now on, the memory of every large block goes back to the system when the block is freed.
/// The C library's allocator on Linux otherwise raises its threshold for that to the largest block
/// freed so far, and keeps the memory of the next blocks of that size: the texts of a large shared
/// file and its answer to the page, a few MB at each load. Windows' heap does so already.
void return_large_blocks_when_freed();

}  // namespace nex::platform
