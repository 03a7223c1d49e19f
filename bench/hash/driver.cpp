// Prints the fingerprint that hash_file gives the file named on the command line.
#include <iostream>

#include "utils/file_hash.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: bench_hash FILE\n";
        return 2;
    }
    const auto digest = nex::hash_file(argv[1]);
    if (!digest) return 1;
    std::cout << *digest << '\n';
    return 0;
}
