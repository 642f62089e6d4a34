#pragma once

// What the process holds: its resident set, its peak, and the bytes its allocator has handed
// out and not had back (the sanitizer's allocator counts its own when it runs).

#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define STARCHART_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STARCHART_WITH_ASAN 1
#endif
#endif

#ifdef STARCHART_WITH_ASAN
// The sanitizer runtime's count (GCC ships the runtime but not this header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace starchart::testing {

// A line "Name:   123 kB" of /proc/self/status, in bytes; 0 when it is not there.
inline std::size_t StatusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(name + ":", 0) == 0) return std::stoul(line.substr(name.size() + 1)) * 1024;
    }
    return 0;
}

inline std::size_t ResidentBytes() { return StatusBytes("VmRSS"); }
inline std::size_t PeakResidentBytes() { return StatusBytes("VmHWM"); }

// Starts the peak anew from what is resident now; false when the kernel will not.
inline bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

inline std::size_t AllocatedBytes() {
#ifdef STARCHART_WITH_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

}  // namespace starchart::testing
