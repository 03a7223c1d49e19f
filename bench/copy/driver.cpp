// Copies the folder tree SOURCE to DESTINATION with copy_folder; exit status 0 when it answered
// true.
#include <iostream>

#include "utils/tree_copy.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bench_copy SOURCE DESTINATION\n";
        return 2;
    }
    return nex::copy_folder(argv[1], argv[2]) ? 0 : 1;
}
