/*
 * Enlarges the indexed screen and encodes it as a PNG in memory, then picks an unused time-stamped
 * name and writes the file through stdio. Encoding and file errors come back as text in whyNot
 * with an empty result, so the caller carries on.
 */
#include "host/sdl/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
#include <vector>

#include "files/png_writer.h"

namespace starchart {

std::filesystem::path ChooseScreenshotPath(const std::filesystem::path& directory, const std::tm& localTime) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "starchart-%Y%m%d-%H%M%S", &localTime);
    std::filesystem::path path = directory / (std::string(stamp) + ".png");
    // A name that cannot even be looked at is tried all the same: the write then says why.
    std::error_code error;
    for (int n = 2; std::filesystem::exists(path, error); ++n) {
        path = directory / (std::string(stamp) + "-" + std::to_string(n) + ".png");
    }
    return path;
}

std::optional<std::filesystem::path> SaveScreenshotPng(const IndexedPicture& screen,
                                                       const std::filesystem::path& directory, std::string& whyNot,
                                                       bool nightVision) {
    // Encoded before the file is created, so a picture that cannot be encoded leaves nothing on
    // the disk.
    std::vector<std::uint8_t> png;
    try {
        const IndexedPicture picture = ScaleNearest(screen, kScreenshotWidth, kScreenshotHeight);
        png = EncodeIndexedPng(picture.width, picture.height, picture.indices, nightVision);
    } catch (const std::exception& e) {
        whyNot = e.what();
        return std::nullopt;
    }

    const std::time_t now = std::time(nullptr);
    std::tm localTime{};
    localtime_r(&now, &localTime);
    const std::filesystem::path path = ChooseScreenshotPath(directory, localTime);
    // "x": never write over a file that appeared meanwhile.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
        whyNot = path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    int error = 0;
    // Flushing brings out errors of buffered bytes here; errno is saved at once because fclose may
    // change it.
    if (std::fwrite(png.data(), 1, png.size(), file) != png.size() || std::fflush(file) != 0) error = errno;
    // Closed even after a failed write, whose error stays the reported reason.
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error != 0) {
        whyNot = path.string() + ": " + std::strerror(error);
        std::error_code ignored;
        // The exclusive open above created this file, so only this call's own partial picture is
        // removed.
        std::filesystem::remove(path, ignored);
        return std::nullopt;
    }
    return path;
}

}  // namespace starchart
