#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "catalogue/star_table.h"

namespace starchart::testing {

inline std::filesystem::path CatalogueFixture(std::string_view name) {
    return std::filesystem::path(STARCHART_FIXTURES) / "catalogue" / name;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A directory of its own for one test, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        static std::atomic<int> serial{0};
        path_ = std::filesystem::temp_directory_path() /
                ("starchart-catalogue-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(std::string_view name, std::string_view bytes) const {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::filesystem::path path_;
};

inline void ExpectSameStars(const StarTable& actual, const StarTable& expected) {
    ASSERT_EQ(actual.starCount(), expected.starCount());
    for (std::int32_t index = 1; index <= expected.starCount(); ++index) {
        SCOPED_TRACE("star " + std::to_string(index));
        EXPECT_EQ(actual[index].code, expected[index].code);
        EXPECT_EQ(actual[index].rightAscension, expected[index].rightAscension);
        EXPECT_EQ(actual[index].declination, expected[index].declination);
        EXPECT_EQ(actual[index].magnitude, expected[index].magnitude);
        EXPECT_EQ(actual[index].colourIndex, expected[index].colourIndex);
    }
}

}  // namespace starchart::testing
