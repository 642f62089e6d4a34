#pragma once

#include <cstddef>

namespace starchart {

// The program's files as the program sees them, as DOS served them: opened for reading by
// name, read in pieces, closed. Each call returns -1 and sets errno on failure, as the
// system calls do. The host's own calls are in files/ (SystemFileCalls); tests put in
// calls that fail.
struct HostFileCalls {
    int (*openForReading)(const char* path);
    long (*read)(int descriptor, void* buffer, std::size_t count);
    int (*close)(int descriptor);
};

}  // namespace starchart
