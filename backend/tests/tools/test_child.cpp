// The program the launch tests start: prints each of its arguments on a line of its own, then
// "stdin: eof" when its standard input is at its end ("stdin: closed" when there is none,
// "stdin: data" when it holds something). The variable NEX_TEST_CHILD_MODE, a list of words
// separated by commas, changes what it does:
//   flood-stderr  writes 1 MiB to standard error before anything else
//   invalid-utf8  ends its output with a byte that is not UTF-8 (an "é" of windows-1252)
//   fail          exits with status 3
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

namespace {

#ifdef _WIN32
void write_all(DWORD stream, std::string_view bytes) {
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(stream), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                nullptr);
}
void write_out(std::string_view bytes) {
    write_all(STD_OUTPUT_HANDLE, bytes);
}
void write_err(std::string_view bytes) {
    write_all(STD_ERROR_HANDLE, bytes);
}

std::string utf8(const wchar_t* wide) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string text(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    return text;
}

// The arguments as the system's own splitter reads the command line.
std::vector<std::string> arguments(int, char**) {
    int count = 0;
    wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> texts;
    for (int i = 1; i < count; ++i) texts.push_back(utf8(args[i]));
    ::LocalFree(args);
    return texts;
}

std::string_view input_state() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return "closed";
    char byte = 0;
    DWORD got = 0;
    if (::ReadFile(input, &byte, 1, &got, nullptr) == 0) {
        return ::GetLastError() == ERROR_BROKEN_PIPE ? "eof" : "closed";
    }
    return got == 0 ? "eof" : "data";
}
#else
void write_fd(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
}
void write_out(std::string_view bytes) {
    write_fd(STDOUT_FILENO, bytes);
}
void write_err(std::string_view bytes) {
    write_fd(STDERR_FILENO, bytes);
}

std::vector<std::string> arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

std::string_view input_state() {
    char byte = 0;
    ssize_t got = 0;
    while ((got = ::read(STDIN_FILENO, &byte, 1)) < 0 && errno == EINTR) {
    }
    if (got < 0) return "closed";
    return got == 0 ? "eof" : "data";
}
#endif

bool has_mode(std::string_view word) {
    const char* modes = std::getenv("NEX_TEST_CHILD_MODE");
    std::string_view rest = modes != nullptr ? modes : "";
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        if (rest.substr(0, comma) == word) return true;
        rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (has_mode("flood-stderr")) {
        // Far more than a pipe holds: a launcher that reads standard output first waits forever.
        const std::string chunk(4096, 'e');
        for (int i = 0; i < 256; ++i) write_err(chunk);
    }
    std::string output;
    for (const auto& arg : arguments(argc, argv)) output += arg + "\n";
    output += "stdin: ";
    output += input_state();
    output += "\n";
    if (has_mode("invalid-utf8")) output += "caf\xE9\n";
    write_out(output);
    return has_mode("fail") ? 3 : 0;
}
