// The references of the per-user benchmark: a plain reader that answers each project's question by
// reading and parsing every per-user file itself, on every core ("every"), and the physical floor,
// which reads and parses the files once and answers every question from them ("once").
// Usage: bench_kvuser every|once FILES QUESTIONS; FILES and QUESTIONS hold one path a line.
// Prints how many questions found their project.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <pugixml.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Record {
    std::string date;
    std::string project;
};

std::vector<std::string> lines(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> found;
    for (std::string line; std::getline(in, line);) found.push_back(line);
    return found;
}

Record read_record(const std::string& path) {
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[16384];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, got);
        std::fclose(file);
    }
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) return {};
    const auto first = [&](const char* name) {
        return std::string(document
                               .find_node([&](pugi::xml_node node) {
                                   return std::string_view(node.name()) == name;
                               })
                               .child_value());
    };
    return {first("ProjectLastOpenDate"), first("lastProjectPath")};
}

std::vector<Record> read_all(const std::vector<std::string>& files) {
    std::vector<Record> records;
    records.reserve(files.size());
    for (const std::string& file : files) records.push_back(read_record(file));
    return records;
}

bool answered(const std::vector<Record>& records, const std::string& project) {
    return std::any_of(records.begin(), records.end(),
                       [&](const Record& record) { return record.project == project; });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: bench_kvuser every|once FILES QUESTIONS\n";
        return 2;
    }
    const std::string mode = argv[1];
    const std::vector<std::string> files = lines(argv[2]);
    const std::vector<std::string> questions = lines(argv[3]);
    std::atomic<int> found = 0;
    if (mode == "once") {
        const std::vector<Record> records = read_all(files);
        for (const std::string& project : questions) found += answered(records, project);
    } else {
        std::atomic<std::size_t> next = 0;
        std::vector<std::jthread> threads;
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
            threads.emplace_back([&] {
                for (std::size_t q; (q = next++) < questions.size();)
                    found += answered(read_all(files), questions[q]);
            });
        }
    }
    std::cout << found << "\n";
    return 0;
}
