/*
 * Checks the way from the machine's indexed screen to a PNG on disk: the palette, the choice of a
 * file name, the pixels written and the refusal when the directory is missing. The fixture gives
 * each file test a directory of its own and removes it afterwards.
 */
#include "host/sdl/screen_image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/sdl/screenshot.h"
#include "machine/graphics.h"

namespace starchart {
namespace {

constexpr std::uint8_t kBlack = 0;

TEST(PaletteColour, IsTheStandardRgbiPalette) {
    EXPECT_EQ(PaletteColour(0), 0xFF000000u);
    EXPECT_EQ(PaletteColour(6), 0xFFAA5500u);  // brown, not dark yellow
    EXPECT_EQ(PaletteColour(8), 0xFF555555u);
    EXPECT_EQ(PaletteColour(14), 0xFFFFFF55u);
    EXPECT_EQ(PaletteColour(15), 0xFFFFFFFFu);
}

class ScreenshotFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run side by side out of each other's
        // directory.
        directory_ = std::filesystem::temp_directory_path() /
                     ("starchart-sdl-shot-" + std::to_string(::getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }
    std::filesystem::path directory_;
};

TEST_F(ScreenshotFile, NamesCarryTheTimeAndNeverReplaceAFile) {
    std::tm time{};
    // Years count from 1900 and months from 0, so 124 and 2 mean March 2024.
    time.tm_year = 124;
    time.tm_mon = 2;
    time.tm_mday = 9;
    time.tm_hour = 21;
    time.tm_min = 5;
    time.tm_sec = 7;
    const auto first = ChooseScreenshotPath(directory_, time);
    EXPECT_EQ(first.filename(), "starchart-20240309-210507.png");
    // The temporary stream closes at the end of the statement, so the name is taken on disk before
    // the second choice.
    std::ofstream(first) << "taken";
    EXPECT_EQ(ChooseScreenshotPath(directory_, time).filename(), "starchart-20240309-210507-2.png");
}

TEST_F(ScreenshotFile, IsAFourByThreePngOfTheScreen) {
    Machine machine;
    SetGraphicsMode(machine);
    for (int x = 0; x < 320; ++x) PutPixel(machine, static_cast<std::int16_t>(x), 0, 2);
    IndexedPicture screen;
    DrawScreen(machine.video, screen);
    std::string whyNot;
    const auto file = SaveScreenshotPng(screen, directory_, whyNot);
    ASSERT_TRUE(file) << whyNot;
    EXPECT_EQ(file->parent_path(), directory_);

    png_image png{};
    // libpng's simplified reader refuses a structure whose version is not set.
    png.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&png, file->c_str()), 0);
    // Each of the 320x200 pixels becomes 5 wide and 6 high, which gives 1600x1200, exactly 4:3.
    EXPECT_EQ(png.width, 1600u);
    EXPECT_EQ(png.height, 1200u);
    // The format has to be set before the buffer is sized: three bytes a pixel.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    ASSERT_NE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr), 0);
    const auto colourAt = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 1600 + x) * 3;
        return std::vector<int>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    // The green top row, six picture rows high, then black.
    EXPECT_EQ(colourAt(0, 0), (std::vector<int>{0x00, 0xAA, 0x00}));
    EXPECT_EQ(colourAt(1599, 5), (std::vector<int>{0x00, 0xAA, 0x00}));
    EXPECT_EQ(colourAt(800, 6), (std::vector<int>{0, 0, 0}));
}

TEST_F(ScreenshotFile, AnUnwritableDirectoryGivesAReasonAndNoFile) {
    const IndexedPicture screen{320, 200, std::vector<std::uint8_t>(320 * 200, kBlack)};
    std::string whyNot;
    EXPECT_FALSE(SaveScreenshotPng(screen, directory_ / "missing", whyNot));
    EXPECT_NE(whyNot.find("missing"), std::string::npos);
    // The missing directory must not have been created either.
    EXPECT_TRUE(std::filesystem::is_empty(directory_));
}

}  // namespace
}  // namespace starchart
