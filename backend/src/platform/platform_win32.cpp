// The Win32 implementation of the platform. Wide-character calls only; texts cross in UTF-8.
#include <windows.h>
// After windows.h, which they need.
#include <lmcons.h>
#include <shellapi.h>
#define SECURITY_WIN32
#include <security.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/command_line.h"
#include "platform/internal.h"

namespace nex::platform {

namespace win32 {

// Converts in two calls: the first only measures, the second fills a buffer of exactly that
// length. Since the size is passed explicitly, no terminator is counted or written: the two bytes
// of "é" give a length of 1. Malformed UTF-8 becomes U+FFFD instead of failing. Empty text returns
// early because the system call rejects a size of 0.
std::wstring widen(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

namespace {
// `flags` decides what happens to unpaired surrogates: with 0 they are replaced, with
// WC_ERR_INVALID_CHARS the measuring call answers 0 and the result is nullopt. Empty text is
// answered first, so that a length of 0 can only mean failure.
std::optional<std::string> narrow_with(std::wstring_view text, DWORD flags) {
    if (text.empty()) return std::string{};
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length == 0) return std::nullopt;
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, flags, text.data(), size, narrow.data(), length, nullptr,
                          nullptr);
    return narrow;
}
}  // namespace

// Lossy on purpose of display: a broken surrogate is replaced, and a failed conversion gives an
// empty text that cannot be told from empty input. Where the difference matters, use
// narrow_strict.
std::string narrow(std::wstring_view text) {
    return narrow_with(text, 0).value_or("");
}

// Gives nothing rather than an altered text, so a name or path that comes back still denotes the
// same thing.
std::optional<std::string> narrow_strict(std::wstring_view text) {
    return narrow_with(text, WC_ERR_INVALID_CHARS);
}

}  // namespace win32

namespace {

using win32::narrow;
using win32::narrow_strict;
using win32::widen;

/// The system's description of an error code, without its trailing line end.
std::string error_text(DWORD code) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the buffer argument, hence the cast of a pointer to a pointer. Without
    // FORMAT_MESSAGE_IGNORE_INSERTS, messages holding placeholders such as %1 would look for
    // arguments that are not passed.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) return "error " + std::to_string(code);
    // The message was allocated by the system and must go back through LocalFree, also if building
    // the string below throws.
    const std::unique_ptr<wchar_t, decltype(&::LocalFree)> owned{buffer, &::LocalFree};
    std::wstring_view text{buffer, length};
    // On an English system, code 5 arrives as "Access is denied." plus a line end and leaves here
    // as "Access is denied. (error 5)".
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    return narrow(text) + " (error " + std::to_string(code) + ")";
}

// `started` is left at its default; only spawn sets it to true, once the process exists.
SpawnResult not_started(DWORD code) {
    SpawnResult result;
    result.error = error_text(code);
    return result;
}

// Sole owner of a kernel handle. Declaring the moves removes the copies, so no handle is closed
// twice; a moved-from object holds null.
class Handle {
public:
    Handle() = default;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, other calls with null. Folding both
    // into null lets the bool test and reset() check a single value.
    explicit Handle(HANDLE handle) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        // Without this test a self-move would close the handle and lose it.
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~Handle() { reset(); }
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // May be called repeatedly, since the field is null afterwards. spawn relies on it to close
    // its pipe ends before the destructors run.
    void reset() {
        if (handle_ != nullptr) ::CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    HANDLE handle_ = nullptr;
};

/// Calls `fill(buffer, size)` with a growing buffer until the text fits. `fill` answers the
/// length written (without the terminator), or false with the needed size in `size`.
template <typename Fill>
std::optional<std::wstring> grown_text(DWORD initial, Fill fill) {
    std::wstring buffer(initial, L'\0');
    // The needed size may change between two calls, so this is a loop and not a single retry; the
    // limit keeps it from running forever.
    for (int attempt = 0; attempt < 16; ++attempt) {
        DWORD size = static_cast<DWORD>(buffer.size());
        if (fill(buffer.data(), size)) {
            buffer.resize(size);
            return buffer;
        }
        // Which of the two errors reports a short buffer depends on the function called. `fill`
        // must therefore leave the last error intact, or set it itself; any other error ends the
        // search.
        if (::GetLastError() != ERROR_MORE_DATA && ::GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
            return std::nullopt;
        }
        // Takes the reported size but at least doubles, so each retry makes progress even if
        // `size` was not raised. From 64, a need of 70 gives 128 and a need of 300 gives 300.
        buffer.resize(std::max<std::size_t>(size, buffer.size() * 2));
    }
    return std::nullopt;
}

std::optional<std::string> computer_name(COMPUTER_NAME_FORMAT format) {
    const auto name = grown_text(64, [format](wchar_t* buffer, DWORD& size) {
        // Success leaves the length without the terminator; failure the size with it.
        return ::GetComputerNameExW(format, buffer, &size) != 0;
    });
    if (!name || name->empty()) return std::nullopt;
    return narrow_strict(*name);
}

/// The real version record: RtlGetVersion does not lie to programs without a manifest.
std::optional<OSVERSIONINFOEXW> real_version() {
    using RtlGetVersion = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    // ntdll is loaded in every process, and GetModuleHandleW takes no reference, so there is
    // nothing to release.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return std::nullopt;
    const auto get_version = reinterpret_cast<RtlGetVersion>(
        reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
    if (get_version == nullptr) return std::nullopt;
    OSVERSIONINFOEXW info{};
    // Must be set before the call: the size tells the system that this is the extended record, the
    // one holding wProductType.
    info.dwOSVersionInfoSize = sizeof info;
    // Returns an NTSTATUS, where 0 is success, unlike the BOOL functions around it.
    if (get_version(&info) != 0) return std::nullopt;
    return info;
}

const char* product_type_name(BYTE type) {
    switch (type) {
        case VER_NT_WORKSTATION:
            return "Workstation";
        case VER_NT_DOMAIN_CONTROLLER:
            return "Domain Controller";
        case VER_NT_SERVER:
            return "Server";
        default:
            return "Unknown";
    }
}

std::optional<std::string> machine_name(USHORT machine) {
    switch (machine) {
        case IMAGE_FILE_MACHINE_AMD64:
            return "x86_64";
        case 0xAA64:  // IMAGE_FILE_MACHINE_ARM64
            return "arm64";
        case IMAGE_FILE_MACHINE_I386:
            return "x86";
        case IMAGE_FILE_MACHINE_ARMNT:
            return "arm";
        case IMAGE_FILE_MACHINE_IA64:
            return "ia64";
        default:
            return std::nullopt;
    }
}

/// The machine of the system itself, also when this process runs emulated (x64 on ARM64).
std::optional<USHORT> native_machine() {
    using IsWow64Process2 = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    // Looked up at run time because older systems lack this function; a direct import would keep
    // the whole program from loading there.
    const auto query = kernel == nullptr
                           ? nullptr
                           : reinterpret_cast<IsWow64Process2>(reinterpret_cast<void*>(
                                 ::GetProcAddress(kernel, "IsWow64Process2")));
    USHORT process = 0;
    USHORT native = 0;
    // `process` is required by the call but not used. An x64 process on an ARM64 system gets
    // 0xAA64 here, which machine_name turns into "arm64".
    if (query != nullptr && query(::GetCurrentProcess(), &process, &native) != 0) return native;
    SYSTEM_INFO info{};
    ::GetNativeSystemInfo(&info);
    // Translates the architecture codes into the IMAGE_FILE_MACHINE values that the query above
    // gives, so that machine_name needs only one table.
    switch (info.wProcessorArchitecture) {
        case PROCESSOR_ARCHITECTURE_AMD64:
            return IMAGE_FILE_MACHINE_AMD64;
        case PROCESSOR_ARCHITECTURE_ARM64:
            return 0xAA64;
        case PROCESSOR_ARCHITECTURE_INTEL:
            return IMAGE_FILE_MACHINE_I386;
        case PROCESSOR_ARCHITECTURE_ARM:
            return IMAGE_FILE_MACHINE_ARMNT;
        case PROCESSOR_ARCHITECTURE_IA64:
            return IMAGE_FILE_MACHINE_IA64;
        default:
            return std::nullopt;
    }
}

/// One of the system's folders, from GetSystemDirectoryW or GetSystemWindowsDirectoryW.
std::optional<std::wstring> system_folder(UINT(WINAPI* query)(wchar_t*, UINT)) {
    // Adapts these functions, which return a length, to the contract of grown_text, which wants a
    // bool, a size and a last error.
    const auto folder = grown_text(MAX_PATH, [query](wchar_t* buffer, DWORD& size) {
        const UINT length = query(buffer, size);
        if (length == 0) return false;
        // On success the length excludes the terminator and is below `size`; when the buffer is
        // short it is the needed size, terminator included. The error is then set by hand, because
        // grown_text only grows the buffer after seeing it.
        if (length >= size) {
            size = length;
            ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return false;
        }
        size = length;
        return true;
    });
    if (!folder || folder->empty()) return std::nullopt;
    return folder;
}

/// Reads a pipe to its end into `sink`.
void read_all(HANDLE pipe, std::string& sink) {
    char buffer[65536];
    DWORD got = 0;
    // A pipe whose write ends are all closed makes ReadFile fail, which is the normal end here.
    // Other failures end the loop the same way, keeping what was read so far.
    while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
        sink.append(buffer, got);
    }
}

/// Inheritable handles that a started program receives, and only those (a program started at
/// the same time by another thread must not receive our pipe ends, or its reader never ends).
class InheritedHandles {
public:
    // The attribute list keeps a pointer to the handle array instead of a copy, so the vector is
    // moved into a field and must stay unchanged while the list exists. Failure is reported by
    // get() returning null, with the last error set by the system.
    explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        // The first call fails by design; it only reports how many bytes one attribute needs.
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        if (::InitializeProcThreadAttributeList(list_, 1, 0, &size) == 0) {
            list_ = nullptr;
            return;
        }
        if (::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                        handles_.data(), handles_.size() * sizeof(HANDLE), nullptr,
                                        nullptr) == 0) {
            ::DeleteProcThreadAttributeList(list_);
            // Null also tells the destructor that there is no list left to delete.
            list_ = nullptr;
        }
    }
    // A copy would hold a `list_` pointing into the storage of the other object, and both would
    // delete it.
    InheritedHandles(const InheritedHandles&) = delete;
    InheritedHandles& operator=(const InheritedHandles&) = delete;
    ~InheritedHandles() {
        if (list_ != nullptr) ::DeleteProcThreadAttributeList(list_);
    }
    LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
    std::vector<HANDLE> handles_;
    std::vector<char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

// Adds no fields of its own: each answer is asked from the system anew, so one shared object can
// serve all callers.
class Win32Platform final : public Platform {
public:
    std::optional<std::string> executable_path() override {
        std::wstring buffer(MAX_PATH, L'\0');
        for (;;) {
            const DWORD length =
                ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
            if (length == 0) return std::nullopt;
            // A truncated path returns a length equal to the buffer size, so only a smaller one is
            // complete. A path of 300 characters first returns 260, then 300 with the buffer
            // doubled to 520.
            if (length < buffer.size()) return narrow_strict({buffer.data(), length});
            // Ends the doubling. From 260 the sizes run up to 33280 and 66560; the latter is past
            // 65536, so it is the last one tried.
            if (buffer.size() >= 32768 * 2) return std::nullopt;
            buffer.resize(buffer.size() * 2);
        }
    }

    EnvLookup environment(const std::string& name) override {
        const std::wstring wide_name = widen(name);
        std::wstring buffer(256, L'\0');
        for (;;) {
            ::SetLastError(ERROR_SUCCESS);
            const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), buffer.data(),
                                                           static_cast<DWORD>(buffer.size()));
            // A length of 0 is also what a variable set to an empty text gives. Only the last
            // error, cleared before each call, tells them apart; the empty variable goes on below
            // and is returned as found.
            if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
                return {std::nullopt, "variable missing"};
            }
            // A value that fits returns its length without the terminator, a longer one the size
            // with it. With 256 characters of buffer, a value of 255 fits, while one of 256
            // returns 257 and is read again.
            if (length < buffer.size()) {
                auto value = narrow_strict({buffer.data(), length});
                if (!value) return {std::nullopt, "not valid Unicode"};
                return {std::move(value), ""};
            }
            buffer.resize(length);  // the size needed, terminator included
        }
    }

    std::optional<std::string> account_name() override {
        const auto name = grown_text(UNLEN + 1, [](wchar_t* buffer, DWORD& size) {
            // Success counts the terminator in `size`.
            if (::GetUserNameW(buffer, &size) == 0) return false;
            // grown_text expects the length without the terminator: "guest" arrives as 6 and
            // becomes 5.
            size = size > 0 ? size - 1 : 0;
            return true;
        });
        if (!name || name->empty()) return std::nullopt;
        return narrow_strict(*name);
    }

    std::optional<std::string> display_name() override {
        // Unlike GetUserNameW, success here already leaves out the terminator, so `size` needs no
        // correction. An account without a display name fails with another error and gives
        // nullopt.
        const auto name = grown_text(256, [](wchar_t* buffer, DWORD& size) {
            return ::GetUserNameExW(NameDisplay, buffer, &size) != 0;
        });
        if (!name || name->empty()) return std::nullopt;
        return narrow_strict(*name);
    }

    std::optional<std::string> dns_host_name() override {
        return computer_name(ComputerNameDnsHostname);
    }

    // Differs from dns_host_name on a node of a cluster, where that one gives the name of the
    // virtual server and this one the name of the machine.
    std::optional<std::string> physical_dns_host_name() override {
        return computer_name(ComputerNamePhysicalDnsHostname);
    }

    std::optional<std::string> os_description() override {
        const auto version = real_version();
        if (!version) return std::nullopt;
        // Gives for example "Windows 10.0.19045 (Workstation)". Windows 11 also has the major
        // version 10, so only the build number tells it apart.
        return "Windows " + std::to_string(version->dwMajorVersion) + "." +
               std::to_string(version->dwMinorVersion) + "." +
               std::to_string(version->dwBuildNumber) + " (" +
               product_type_name(version->wProductType) + ")";
    }

    std::string os_family() override { return "Windows"; }

    std::optional<std::string> machine_architecture() override {
        const auto machine = native_machine();
        if (!machine) return std::nullopt;
        return machine_name(*machine);
    }

    std::vector<std::string> preferred_languages() override {
        ULONG count = 0;
        ULONG size = 0;
        // Without a buffer, the call stores the needed size in characters, all terminators
        // included.
        if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) == 0) {
            return {};
        }
        std::wstring names(size, L'\0');
        if (::GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size) == 0) {
            return {};
        }
        // A list of texts, each ended by a terminator, the whole ended by one more.
        std::vector<std::string> tags;
        std::wstring_view rest{names.data(), size};
        // For "en-US" and "de-DE" the size is 6 + 6 + 1 = 13. Each round finds the terminator at 5
        // and removes 6 characters; then the closing terminator is in front and the loop stops.
        while (!rest.empty() && rest.front() != L'\0') {
            const auto end = rest.find(L'\0');
            // A tag that cannot be converted is skipped without losing the others; the order of
            // preference is kept.
            if (auto tag = narrow_strict(rest.substr(0, end))) tags.push_back(std::move(*tag));
            if (end == std::wstring_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        return tags;
    }

    SpawnResult spawn(const std::string& program, const std::vector<std::string>& args,
                      const SpawnOptions& options) override {
        const std::wstring application = widen(program);
        // Not const, because CreateProcessW may write into the command line it is given.
        std::wstring command_line = widen(build_command_line(program, args));
        DWORD flags = options.no_window ? CREATE_NO_WINDOW : 0;
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof startup;

        // Declared ahead of the first step that can fail, so every early return closes what was
        // opened so far. The error code is passed to not_started before those destructors run and
        // could change it.
        Handle output_read, output_write, error_read, error_write, input;
        std::unique_ptr<InheritedHandles> inherited;
        if (options.capture_output) {
            SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
            HANDLE read = nullptr;
            HANDLE write = nullptr;
            if (::CreatePipe(&read, &write, &inheritable, 0) == 0) {
                return not_started(::GetLastError());
            }
            // From here the objects own the two handles, so the raw variables are free for the
            // second pipe.
            output_read = Handle{read}, output_write = Handle{write};
            if (::CreatePipe(&read, &write, &inheritable, 0) == 0) {
                return not_started(::GetLastError());
            }
            error_read = Handle{read}, error_write = Handle{write};
            ::SetHandleInformation(output_read.get(), HANDLE_FLAG_INHERIT, 0);
            ::SetHandleInformation(error_read.get(), HANDLE_FLAG_INHERIT, 0);
            // The program reads an empty, closed input.
            input = Handle{::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         &inheritable, OPEN_EXISTING, 0, nullptr)};
            if (!input) return not_started(::GetLastError());

            // The handles listed must be inheritable themselves, as `inheritable` made them, and
            // CreateProcessW must still be told to inherit. The list only narrows down what gets
            // through.
            inherited = std::make_unique<InheritedHandles>(
                std::vector<HANDLE>{input.get(), output_write.get(), error_write.get()});
            if (inherited->get() == nullptr) return not_started(::GetLastError());
            startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
            startup.StartupInfo.hStdInput = input.get();
            startup.StartupInfo.hStdOutput = output_write.get();
            startup.StartupInfo.hStdError = error_write.get();
            startup.lpAttributeList = inherited->get();
            // Without this flag the system ignores lpAttributeList, and the program would receive
            // every inheritable handle of this process.
            flags |= EXTENDED_STARTUPINFO_PRESENT;
        }

        PROCESS_INFORMATION process{};
        if (::CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr,
                             options.capture_output ? TRUE : FALSE, flags, nullptr, nullptr,
                             &startup.StartupInfo, &process) == 0) {
            return not_started(::GetLastError());
        }
        // Closing these handles does not end the program; it only gives up our access to it.
        const Handle process_handle{process.hProcess};
        const Handle thread_handle{process.hThread};
        SpawnResult result;
        result.started = true;
        // Without capture nothing waits for the program, so `exit_code` keeps its default.
        if (!options.capture_output) return result;

        // Only the program holds the write ends now, so the reads end when it does.
        output_write.reset();
        error_write.reset();
        input.reset();
        // Both pipes are drained at the same time. Read one after the other, a program that fills
        // the error pipe would block while we wait for its output, and neither would go on. Each
        // thread appends to its own text, so no lock is needed.
        std::thread error_reader{[&] { read_all(error_read.get(), result.error_output); }};
        read_all(output_read.get(), result.output);
        // The thread refers to `result` and `error_read`, so it must end before they are read or
        // destroyed.
        error_reader.join();
        ::WaitForSingleObject(process_handle.get(), INFINITE);
        DWORD code = 0;
        if (::GetExitCodeProcess(process_handle.get(), &code) != 0) {
            // Codes above the range of int turn negative: 0xC0000005, an access violation, becomes
            // -1073741819.
            result.exit_code = static_cast<int>(code);
        }
        return result;
    }

    std::string system_program(std::string_view name) override {
        // cmd.exe and net.exe live in System32, explorer.exe in the Windows folder itself.
        const auto system = system_folder(::GetSystemDirectoryW);
        const auto windows = system_folder(::GetSystemWindowsDirectoryW);
        const std::wstring wide_name = L"\\" + widen(name);
        // System32 comes first, so a name present in both folders resolves there. "explorer.exe"
        // is normally missing from it and is found in the second round.
        for (const auto& folder : {system, windows}) {
            if (folder &&
                ::GetFileAttributesW((*folder + wide_name).c_str()) != INVALID_FILE_ATTRIBUTES) {
                return narrow(*folder + wide_name);
            }
        }
        // No folder, no program: a bare name would be searched in the current folder first. A
        // program found nowhere keeps its System32 path, so that its start fails with the reason.
        if (!system || system->empty()) return {};
        return narrow(*system + wide_name);
    }

    // The result is the error, so nullopt means success.
    std::optional<std::string> open_with_default_handler(const std::string& link) override {
        const std::wstring target = widen(link);
        // The returned HINSTANCE is not a real handle but a number kept for compatibility; values
        // above 32 mean success.
        const auto outcome = reinterpret_cast<INT_PTR>(
            ::ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        if (outcome > 32) return std::nullopt;
        return error_text(::GetLastError());
    }

    std::optional<std::string> network_drive_listing() override {
        // "net" by full path too: cmd would look for it in the current folder first.
        SpawnOptions options;
        options.no_window = true;
        options.capture_output = true;
        const auto listed =
            spawn(system_program("cmd.exe"), {"/C", system_program("net.exe"), "use"}, options);
        // Only a failed start gives nullopt. The exit code is not looked at, and the output is
        // passed on as the bytes that were read, without conversion.
        if (!listed.started) return std::nullopt;
        return listed.output;
    }

    std::vector<std::string> network_mount_points() override { return {}; }
};

}  // namespace

std::optional<std::vector<ListedEntry>> list_entries(const std::filesystem::path& folder) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = (folder / L"*").wstring();
    // FindExInfoBasic leaves out the short 8.3 names, which are not used here, and the large fetch
    // reads more entries per request.
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> owned{search, &::FindClose};
    std::vector<ListedEntry> entries;
    do {
        const std::wstring_view name{found.cFileName};
        // In a do-while loop, `continue` jumps to the condition, so the next entry is still
        // fetched.
        if (name == L"." || name == L"..") continue;
        const bool reparse = (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        // dwReserved0 holds the reparse tag; a name surrogate (link, junction) is not followed.
        const bool surrogate = reparse && IsReparseTagNameSurrogate(found.dwReserved0);
        // A link or junction to a folder is thus listed as no folder, while other reparse points
        // that are folders still count as such.
        const bool folder_proper =
            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !surrogate;
        // The cast must come before the shift, as shifting a 32-bit value by 32 is undefined. A
        // high part of 1 and a low part of 0 give 4294967296 bytes.
        const std::uint64_t length =
            (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        entries.push_back({std::filesystem::path{name}, folder_proper, length});
    } while (::FindNextFileW(search, &found) != 0);
    // The loop ends both at the last entry and on an error, and only this code tells which. It
    // must be read before any other system call; after an error the partial list is dropped.
    if (::GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
    return entries;
}

Platform& system_platform() {
    // Created on the first call, even if several threads make it at once, and kept until the
    // program ends. Callers get a reference and never own it.
    static Win32Platform platform;
    return platform;
}

namespace {

WORD character_type(DWORD info, wchar_t c) {
    // Stays 0 if the call fails, so such a character belongs to no class.
    WORD type = 0;
    ::GetStringTypeW(info, &c, 1, &type);
    return type;
}

/// A letter that has a case (Unicode's Cased, as the system's character types tell it).
bool is_cased(wchar_t c) {
    return (character_type(CT_CTYPE1, c) & (C1_UPPER | C1_LOWER)) != 0;
}

/// A character that the final-sigma rule looks through (Unicode's Case_Ignorable): marks and
/// modifiers, format characters and the apostrophes, dots and colons inside words.
bool is_case_ignorable(wchar_t c) {
    if ((character_type(CT_CTYPE3, c) & (C3_NONSPACING | C3_DIACRITIC)) != 0) return true;
    switch (c) {
        case L'\'':
        case L'.':
        case L':':
        case 0x00AD:  // soft hyphen
        case 0x00B7:  // middle dot
        case 0x0387:  // Greek ano teleia
        case 0x2018:
        case 0x2019:
        case 0x2024:
        case 0x2027:
        case 0xFE13:
        case 0xFE52:
        case 0xFE55:
        case 0xFEFF:
        case 0xFF07:
        case 0xFF0E:
        case 0xFF1A:
            return true;
        default:
            // The zero-width characters and direction marks, then the word joiner and the
            // invisible operators.
            return (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064);
    }
}

/// Whether the capital sigma at `at` ends a word: a cased letter before it and none after it,
/// looking through case-ignorable characters.
bool is_final_sigma(std::wstring_view text, std::size_t at) {
    std::size_t before = at;
    while (before > 0 && is_case_ignorable(text[before - 1])) --before;
    // A sigma standing alone or opening a word is not final. In "ΣΑΣ" the first has nothing before
    // it and gives false; the last follows a letter and ends the text, so it gives true.
    if (before == 0 || !is_cased(text[before - 1])) return false;
    std::size_t after = at + 1;
    while (after < text.size() && is_case_ignorable(text[after])) ++after;
    return after == text.size() || !is_cased(text[after]);
}

}  // namespace

std::optional<std::string> folder_identity(std::string_view path) {
    // Opening a folder needs backup semantics; the handle follows links and junctions.
    const HANDLE folder =
        ::CreateFileW(fs_path(path).c_str(), FILE_READ_ATTRIBUTES,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(folder, &info) != 0;
    ::CloseHandle(folder);
    // The flags above open plain files as well, so the attribute decides whether this is a folder.
    // The handle is already closed here, whichever way the function returns.
    if (!known || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return std::nullopt;
    // Two paths that lead to the same folder give the same text. The colons keep the numbers
    // apart: without them 1 and 23 would read like 12 and 3. An index may be reused after a
    // deletion, so compare only folders that exist.
    return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(info.nFileIndexHigh) +
           ":" + std::to_string(info.nFileIndexLow);
}

std::string lower_case(std::string_view text) {
    const std::wstring original = widen(text);
    if (original.empty()) return {};
    // LCMapStringEx maps one character to one: the two rules of full case mapping that are not
    // bound to a language are applied first, giving characters that are already lower case.
    std::wstring wide;
    wide.reserve(original.size() + 4);
    for (std::size_t i = 0; i < original.size(); ++i) {
        if (original[i] == 0x0130) {
            wide += L"i\u0307";
        } else if (original[i] == 0x03A3 && is_final_sigma(original, i)) {
            // "ΟΔΟΣ" thus ends in the final form ς, while a sigma inside a word is left to the
            // system mapping, which gives σ.
            wide += wchar_t{0x03C2};
        } else {
            wide += original[i];
        }
    }
    // With the invariant locale the result does not depend on the user's settings: "I" becomes "i"
    // on a Turkish system too.
    const DWORD flags = LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING;
    const int size = static_cast<int>(wide.size());
    const int length = ::LCMapStringEx(LOCALE_NAME_INVARIANT, flags, wide.c_str(), size, nullptr, 0,
                                       nullptr, nullptr, 0);
    // If the mapping fails, the text comes back with only the two rules above applied.
    if (length == 0) return narrow(wide);
    std::wstring lowered(static_cast<std::size_t>(length), L'\0');
    ::LCMapStringEx(LOCALE_NAME_INVARIANT, flags, wide.c_str(), size, lowered.data(), length,
                    nullptr, nullptr, 0);
    return narrow(lowered);
}

// Returns UTF-16 units and not UTF-8, one for each unit of the widened input. "straße" becomes
// "STRAßE", still 6 units, because ß has no single-unit capital in this mapping.
std::u16string upper_case_units(std::string_view text) {
    std::wstring units = widen(text);
    if (units.empty()) return {};
    // Without linguistic casing the mapping is one unit to one, so the length stays.
    const int size = static_cast<int>(units.size());
    std::wstring upper(units.size(), L'\0');
    // Any answer other than the full length counts as failure, and the units are then returned
    // with their case unchanged.
    if (::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, units.c_str(), size, upper.data(),
                        size, nullptr, nullptr, 0) == size) {
        units = std::move(upper);
    }
    // Copies unit by unit, which loses nothing because wchar_t has 16 bits on Windows.
    return {units.begin(), units.end()};
}

// Does nothing on this platform, so it can be called at any time and any number of times.
void return_large_blocks_when_freed() {}

}  // namespace nex::platform
