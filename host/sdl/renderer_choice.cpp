/*
 * Decides from the software setting first, then from the names in the device directory, whether
 * hardware drawing can be expected.
 */
#include "host/sdl/renderer_choice.h"

#include <string_view>
#include <system_error>

namespace starchart {

bool GraphicsProcessorDrawsOpenGl(const std::filesystem::path& deviceDirectory, const char* alwaysSoftware) {
    // Null, an empty value and "0" leave the decision to the directory.
    if (alwaysSoftware != nullptr && *alwaysSoftware != 0 && std::string_view(alwaysSoftware) != "0") return false;
    std::error_code error;
    // A directory that cannot be opened sets error, which ends in false.
    for (std::filesystem::directory_iterator it(deviceDirectory, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
}

}  // namespace starchart
