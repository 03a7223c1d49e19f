// The Linux implementation of the platform.
#include "platform/platform_posix.h"

#include <dirent.h>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <netdb.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/internal.h"

// Handed to posix_spawn, so a started program gets this process's environment as it stands at that
// moment.
extern char** environ;

namespace nex::platform {
namespace {

/// Strict UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t code = 0;
        // The smallest code point that needs a sequence of this length; a smaller result is an
        // overlong form. C0 80 decodes to 0, below 0x80, and is refused.
        char32_t minimum = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid. The subtraction cannot wrap,
        // because i is below the size inside the loop.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro
            // sign.
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// Platform promises UTF-8, while the system hands over plain bytes: a text in another encoding
// becomes absent here instead of reaching a caller.
std::optional<std::string> valid_text(std::string text) {
    if (!is_valid_utf8(text)) return std::nullopt;
    return text;
}

std::string error_text(int error) {
    return std::strerror(error);
}

SpawnResult not_started(std::string error) {
    SpawnResult result;
    result.error = std::move(error);
    return result;
}

// Owns one descriptor, -1 meaning none. A move leaves -1 in its source, so a descriptor is closed
// by one owner only; declaring the moves also rules out copies.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~FileDescriptor() { reset(); }
    int get() const { return fd_; }
    // May be called again: the second call finds -1 and does nothing. spawn relies on it to close
    // the write ends before their owners go out of scope.
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    FileDescriptor read;
    FileDescriptor write;
};

/// A pipe whose ends are closed in every started program except where a file action places them.
std::optional<std::string> open_pipe(Pipe& pipe) {
    int ends[2];
    // The flag is set as the pipe is made. Set by a later call, it would leave a moment in which a
    // program started by another thread inherits the ends and keeps the pipe open.
    if (::pipe2(ends, O_CLOEXEC) != 0) return error_text(errno);
    pipe.read = FileDescriptor{ends[0]};
    pipe.write = FileDescriptor{ends[1]};
    return std::nullopt;
}

// Blocks until the child ends and reaps it. A normal end gives its exit code, 0 to 255; a program
// killed by a signal gives -1, and so does a failed wait.
int wait_for(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Reads both pipes as they fill, so that a program writing much to one of them never blocks.
void drain(int output_fd, int error_fd, std::string& output, std::string& error_output) {
    std::array<pollfd, 2> polled{{{output_fd, POLLIN, 0}, {error_fd, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&output, &error_output};
    std::array<char, 65536> buffer;
    int open = 2;
    while (open > 0) {
        // There is no timeout: this lasts until every holder of the write ends has closed them,
        // including a child of the program that inherited its output.
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        for (std::size_t i = 0; i < polled.size(); ++i) {
            // Any event leads to a read, a hang-up or an error too: the read then returns the data
            // still in the pipe, or the 0 or failure that retires this end.
            if (polled[i].fd < 0 || polled[i].revents == 0) continue;
            const ssize_t got = ::read(polled[i].fd, buffer.data(), buffer.size());
            if (got > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                polled[i].fd = -1;  // poll skips negative descriptors
                --open;
            }
        }
    }
}

std::optional<std::string> read_whole_file(const char* path) {
    std::ifstream in{path, std::ios::binary};
    if (!in) return std::nullopt;
    // Read up to the end of the stream and not by file size, since the files under /proc report a
    // length of 0.
    return std::string{std::istreambuf_iterator<char>{in}, {}};
}

/// PRETTY_NAME of an os-release text, its shell quoting undone.
std::optional<std::string> pretty_name_in(const std::string& os_release) {
    std::istringstream lines{os_release};
    std::string line;
    std::optional<std::string> found;
    while (std::getline(lines, line)) {
        constexpr std::string_view key = "PRETTY_NAME=";
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string_view raw{line};
        raw.remove_prefix(key.size());
        std::string value;
        char quote = 0;
        // One pass, with quote holding the open quotation mark, or 0 outside quotes. The value "My
        // \"Own\" OS" loses its outer marks and the backslashes and becomes My "Own" OS.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (quote == 0 && (c == '"' || c == '\'')) {
                quote = c;
            } else if (c == quote) {
                quote = 0;
            } else if (c == '\\' && quote != '\'' && i + 1 < raw.size()) {
                // The escaped character is taken as it is, even a quotation mark. Inside single
                // quotes a backslash is an ordinary character, as in the shell, and so is one at
                // the very end.
                value += raw[++i];
            } else {
                value += c;
            }
        }
        // No early return: a later line replaces an earlier one, as a repeated assignment does in
        // a shell.
        found = value;
    }
    if (found && found->empty()) return std::nullopt;
    return found;
}

/// The language tag of a locale name: "fr_FR.UTF-8" gives "fr-FR"; "C" and "POSIX" give none.
std::optional<std::string> language_tag(std::string_view locale) {
    // Drops the encoding and the modifier: "de_DE@euro" leaves "de_DE". With neither, the search
    // gives npos and substr keeps the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
    std::string tag{locale};
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

// The pointers in the returned entry lead into storage, so the caller must keep storage alive and
// unchanged for as long as it reads the entry.
std::optional<passwd> password_entry(std::vector<char>& storage) {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size. Either number is only a start, which the
    // loop below enlarges.
    storage.resize(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    // ERANGE means that the entry did not fit: the buffer doubles and the call is repeated.
    // Success with found still null means that the user has no entry.
    while ((error = ::getpwuid_r(::geteuid(), &entry, storage.data(), storage.size(), &found)) ==
           ERANGE) {
        storage.resize(storage.size() * 2);
    }
    if (error != 0 || found == nullptr) return std::nullopt;
    return entry;
}

std::optional<std::string> host_name() {
    std::array<char, 256> name{};
    // A name that is cut off may come without its terminator. Offering one byte less than the
    // array leaves the last zero in place.
    if (::gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return std::nullopt;
    return valid_text(name.data());
}

// Answers from Linux calls and files, asked anew at each call. The class has no fields, so threads
// calling it at once share no state of the object.
class PosixPlatform final : public Platform {
public:
    std::optional<std::string> executable_path() override {
        std::vector<char> buffer(4096);
        for (;;) {
            const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
            if (length < 0) return std::nullopt;
            // readlink neither ends the text with a zero nor reports a cut. A result that fills
            // the buffer may be incomplete, so 4096 bytes read into 4096 lead to another try with
            // 8192.
            if (static_cast<std::size_t>(length) < buffer.size()) {
                return valid_text({buffer.data(), static_cast<std::size_t>(length)});
            }
            buffer.resize(buffer.size() * 2);
        }
    }

    EnvLookup environment(const std::string& name) override {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return {std::nullopt, "variable missing"};
        if (!is_valid_utf8(value)) return {std::nullopt, "not valid Unicode"};
        return {std::string{value}, ""};
    }

    std::optional<std::string> account_name() override {
        std::vector<char> storage;
        const auto entry = password_entry(storage);
        if (!entry || entry->pw_name == nullptr || *entry->pw_name == '\0') return std::nullopt;
        return valid_text(entry->pw_name);
    }

    std::optional<std::string> display_name() override {
        std::vector<char> storage;
        const auto entry = password_entry(storage);
        if (!entry || entry->pw_gecos == nullptr) return std::nullopt;
        // The comment field holds the full name first, then office and telephones after commas.
        std::string gecos{entry->pw_gecos};
        // Without a comma find gives npos, the largest size, and min keeps the whole text. "Full
        // Name,Room 5" is cut to its first 9 characters, "Full Name".
        gecos.resize(std::min(gecos.size(), gecos.find(',')));
        if (gecos.empty()) return std::nullopt;
        return valid_text(std::move(gecos));
    }

    std::optional<std::string> dns_host_name() override {
        const auto name = host_name();
        if (!name) return std::nullopt;
        addrinfo hints{};
        // Asks the resolver for the canonical name, which it puts into the first result only; the
        // rest of the list is not looked at.
        hints.ai_flags = AI_CANONNAME;
        addrinfo* found = nullptr;
        if (::getaddrinfo(name->c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
        const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owned{found, &::freeaddrinfo};
        if (found == nullptr || found->ai_canonname == nullptr || *found->ai_canonname == '\0') {
            return std::nullopt;
        }
        return valid_text(found->ai_canonname);
    }

    std::optional<std::string> physical_dns_host_name() override { return host_name(); }

    std::optional<std::string> os_description() override {
        auto os_release = read_whole_file("/etc/os-release");
        // Read only when the first file cannot be opened; a first file without a usable name does
        // not lead here.
        if (!os_release) os_release = read_whole_file("/usr/lib/os-release");
        auto pretty = os_release ? pretty_name_in(*os_release) : std::nullopt;
        // Only the pretty name is dropped, so the kernel release can still serve as the
        // description.
        if (pretty && !is_valid_utf8(*pretty)) pretty.reset();
        utsname system{};
        const bool has_release = ::uname(&system) == 0 && is_valid_utf8(system.release);
        // "Some OS 12" and release 6.1.0 give "Some OS 12 (Linux 6.1.0)". Without the pretty name
        // it is "Linux 6.1.0", without the release the pretty name alone, and with neither the
        // answer is absent.
        if (pretty && has_release) return *pretty + " (Linux " + system.release + ")";
        if (has_release) return std::string{"Linux "} + system.release;
        return pretty;
    }

    std::string os_family() override { return "Linux"; }

    std::optional<std::string> machine_architecture() override {
        utsname system{};
        if (::uname(&system) != 0 || *system.machine == '\0') return std::nullopt;
        std::string machine{system.machine};
        // The kernel's name for this processor differs from the one the interface promises; other
        // names only go to lower case.
        if (machine == "aarch64" || machine == "arm64") return "arm64";
        // The lambda takes an unsigned char because tolower is undefined for negative values other
        // than EOF, which a plain char may hold.
        std::transform(machine.begin(), machine.end(), machine.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return valid_text(std::move(machine));
    }

    std::vector<std::string> preferred_languages() override {
        std::vector<std::string> tags;
        const auto add = [&tags](std::string_view locale) {
            const auto tag = language_tag(locale);
            // Only the first mention of a tag is kept, so the list stays in order of preference.
            if (tag && std::find(tags.begin(), tags.end(), *tag) == tags.end())
                tags.push_back(*tag);
        };
        // LANGUAGE is a list and comes first. With LANGUAGE "fr:en" and LANG "en_US.UTF-8" the
        // result is fr, en, en-US.
        if (const auto list = environment("LANGUAGE").value) {
            std::string_view rest{*list};
            while (!rest.empty()) {
                const auto colon = rest.find(':');
                add(rest.substr(0, colon));
                // The last item has no colon, and the whole rest goes. Adding 1 to npos would wrap
                // to 0, remove nothing and loop forever.
                rest.remove_prefix(colon == std::string_view::npos ? rest.size() : colon + 1);
            }
        }
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const auto value = environment(name).value) add(*value);
        }
        return tags;
    }

    // Arguments, pipes and attributes are prepared before the start. With capture, the pipes are
    // then drained before the program is waited for: the other way round, a program that fills a
    // pipe would block while this process waits for its end.
    SpawnResult spawn(const std::string& program, const std::vector<std::string>& args,
                      const SpawnOptions& options) override {
        SpawnResult result;
        std::vector<std::string> words{program};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // argv points into the strings of words, so words must not change from here on and must
        // outlive the call of posix_spawn.
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        Pipe output, error_output;
        if (options.capture_output) {
            if (auto error = open_pipe(output)) return not_started(*error);
            if (auto error = open_pipe(error_output)) return not_started(*error);
        }

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::unique_ptr<posix_spawn_file_actions_t, int (*)(posix_spawn_file_actions_t*)>
            actions_owner{&actions, &posix_spawn_file_actions_destroy};
        // A program that reads its standard input finds the end at once instead of taking input
        // meant for this process.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (options.capture_output) {
            // The copy made by dup2 does not carry the close-on-exec flag, so it stays open in the
            // program while the original pipe ends close.
            posix_spawn_file_actions_adddup2(&actions, output.write.get(), STDOUT_FILENO);
            posix_spawn_file_actions_adddup2(&actions, error_output.write.get(), STDERR_FILENO);
        }

        // The program starts with the default signal mask and SIGPIPE, whatever this process uses.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        const std::unique_ptr<posix_spawnattr_t, int (*)(posix_spawnattr_t*)> attributes_owner{
            &attributes, &posix_spawnattr_destroy};
        sigset_t signals;
        sigemptyset(&signals);
        // One set serves twice, as each call copies it: empty for the mask, then with SIGPIPE for
        // the signals put back to default. Adding SIGPIPE before this line would start the program
        // with that signal blocked.
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigaddset(&signals, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        // Without these flags posix_spawn ignores both sets.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        pid_t pid = 0;
        const int failure =
            ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
        // posix_spawn returns the error number itself, so errno is not consulted. Pipes opened
        // above are closed by their owners on this return.
        if (failure != 0) return not_started(error_text(failure));
        result.started = true;

        // In this case exit_code stays -1 even for a program that succeeds, since the call does
        // not wait for its end.
        if (!options.capture_output) {
            // Nobody waits for the program, so a thread of its own reaps it when it ends.
            std::thread{[pid] { wait_for(pid); }}.detach();
            return result;
        }
        // This process must give up its own write ends: while one is open the read ends never
        // report the end, and drain would not return.
        output.write.reset();
        error_output.write.reset();
        drain(output.read.get(), error_output.read.get(), result.output, result.error_output);
        result.exit_code = wait_for(pid);
        return result;
    }

    std::string system_program(std::string_view name) override {
        // The path is put together without a look at the disk; a missing program shows only when
        // it is started.
        return "/usr/bin/" + std::string{name};
    }

    std::optional<std::string> open_with_default_handler(const std::string& link) override {
        const auto started = spawn(system_program("xdg-open"), {link}, {});
        // Tells only of a failed start. Nothing waits for the opener, so its own failure to handle
        // the link goes unreported.
        if (!started.started) return started.error;
        return std::nullopt;
    }

    std::optional<std::string> network_drive_listing() override { return std::nullopt; }

    std::vector<std::string> network_mount_points() override {
        const auto mounts = read_whole_file("/proc/self/mounts");
        if (!mounts) return {};
        return posix::network_mounts_in(*mounts);
    }
};

/// `\ooo` octal escapes of a mounts field decoded.
std::string unescape_mount_field(std::string_view field) {
    const auto is_octal = [field](std::size_t k) {
        // The bound is part of the test, so a backslash near the end of the field is kept as an
        // ordinary character.
        return k < field.size() && field[k] >= '0' && field[k] <= '7';
    };
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && is_octal(i + 1) && is_octal(i + 2) && is_octal(i + 3)) {
            // The sequence \040 gives 0 * 64 + 4 * 8 + 0 = 32, the space, which is escaped because
            // spaces separate the fields.
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            // Together with the loop's own step this passes the backslash and its three digits.
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

}  // namespace

std::vector<std::string> posix::network_mounts_in(std::string_view mounts) {
    static constexpr std::array<std::string_view, 11> kNetworkTypes{
        "cifs", "smb3", "smbfs",     "nfs",        "nfs4", "ncpfs",
        "afs",  "ceph", "glusterfs", "fuse.sshfs", "davfs"};
    std::vector<std::string> points;
    std::istringstream lines{std::string{mounts}};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields{line};
        std::string device, point, type;
        if (!(fields >> device >> point >> type)) continue;
        // The whole type must match: "nfs4" counts because it is listed itself, not because it
        // begins with "nfs".
        if (std::find(kNetworkTypes.begin(), kNetworkTypes.end(), type) != kNetworkTypes.end()) {
            // Decoded only after the line has been split: an escaped space turned back earlier
            // would break the mount point into two fields.
            points.push_back(unescape_mount_field(point));
        }
    }
    return points;
}

std::optional<std::vector<ListedEntry>> list_entries(const std::filesystem::path& folder) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing{::opendir(folder.c_str()), &::closedir};
    if (!listing) return std::nullopt;
    // This descriptor belongs to listing, which closes it; it must not be closed here.
    const int folder_fd = ::dirfd(listing.get());
    std::vector<ListedEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on failure, and leaves errno alone at the end.
        // Cleared before each call, errno tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(listing.get());
        if (entry == nullptr) {
            if (errno != 0) return std::nullopt;
            return entries;
        }
        const std::string_view name{entry->d_name};
        if (name == "." || name == "..") continue;
        struct stat info {};
        // Looked up relative to the open folder, so the entry is found even if the folder's path
        // changes meanwhile. An entry deleted since readdir named it makes the whole listing
        // absent.
        if (::fstatat(folder_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        entries.push_back({std::filesystem::path{name}, S_ISDIR(info.st_mode),
                           static_cast<std::uint64_t>(info.st_size)});
    }
}

Platform& system_platform() {
    // Built at the first call, which the language makes safe among threads, and kept until the
    // process ends, so the reference stays valid.
    static PosixPlatform platform;
    return platform;
}

std::optional<std::string> folder_identity(std::string_view path) {
    struct stat info {};
    if (::stat(fs_path(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
    // An inode number is unique only within its device, so both are needed. The colon keeps device
    // 1, inode 23 ("1:23") apart from device 12, inode 3 ("12:3").
    return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::string lower_case(std::string_view text) {
    auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece{text.data(), static_cast<int32_t>(text.size())});
    // The root locale keeps the result the same for every user; under Turkish rules "I" would
    // become a dotless "ı".
    unicode.toLower(icu::Locale::getRoot());
    std::string lowered;
    unicode.toUTF8String(lowered);
    return lowered;
}

std::u16string upper_case_units(std::string_view text) {
    const auto unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece{text.data(), static_cast<int32_t>(text.size())});
    std::u16string units(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
    for (char16_t& unit : units) {
        // Half of a surrogate pair is no character of its own, so characters above U+FFFF keep
        // their case.
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        // The simple mapping gives one character for one: "ß" stays as it is, where the full
        // mapping makes "SS". The number of units therefore never changes.
        const UChar32 upper = u_toupper(unit);
        if (upper <= 0xFFFF) unit = static_cast<char16_t>(upper);
    }
    return units;
}

void return_large_blocks_when_freed() {
#ifdef __GLIBC__
    // Its default threshold; setting it keeps the allocator from raising it.
    constexpr int kLargeBlockBytes = 128 * 1024;
    // From this size on, glibc normally gives a block a memory mapping of its own, which it
    // returns to the system on free.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace nex::platform
