#include "host/terminal/chart_pictures.h"

#include <chafa.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "host/terminal/page_pooling.h"
#include "host/terminal/screen_layout.h"
#include "machine/palette.h"

namespace starchart {

namespace {

// libchafa judges symbols on 8 x 8 pixels per cell; handing it exactly that many leaves it
// nothing to scale, so each two-by-two part of a cell is one solid colour.
constexpr int kChafaCellPixels = 8;
constexpr int kPartsPerCell = 2;
// Without word from the terminal, a common cell size.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

std::vector<std::uint8_t> ToRgb(const IndexedPicture& picture, int repeat) {
    const int width = picture.width * repeat;
    const int height = picture.height * repeat;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& colour = kPalette[picture.at(x / repeat, y / repeat) & 0x0F];
            rgb[i++] = colour.red;
            rgb[i++] = colour.green;
            rgb[i++] = colour.blue;
        }
    }
    return rgb;
}

std::uint8_t NearestPaletteColour(std::uint32_t packed) {
    const int red = static_cast<int>((packed >> 16) & 0xFF);
    const int green = static_cast<int>((packed >> 8) & 0xFF);
    const int blue = static_cast<int>(packed & 0xFF);
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (int index = 0; index < static_cast<int>(kPalette.size()); ++index) {
        const int dr = red - kPalette[index].red;
        const int dg = green - kPalette[index].green;
        const int db = blue - kPalette[index].blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = index;
        }
    }
    return static_cast<std::uint8_t>(best);
}

ChafaCanvasConfig* NewConfig(int columns, int rows, int cellWidth, int cellHeight) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, columns, rows);
    chafa_canvas_config_set_cell_geometry(config, cellWidth, cellHeight);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_AVERAGE);
    return config;
}

}  // namespace

struct ChartPictures::Chafa {
    ChafaTermInfo* termInfo = nullptr;
    ChafaSymbolMap* symbols = nullptr;
    // A cell shows its four parts' colours; what libchafa made of each combination seen so
    // far, so that a moving cross costs a look-up per cell rather than a conversion.
    std::unordered_map<std::uint16_t, TerminalCell> cellOfParts;

    Chafa() {
        // The terminal's own sequences where libchafa knows the terminal, the common ones
        // for the rest (the pixel protocols are chosen by what the terminal answers).
        gchar** environment = g_get_environ();
        ChafaTermDb* database = chafa_term_db_get_default();
        termInfo = chafa_term_db_detect(database, environment);
        g_strfreev(environment);
        ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(database);
        chafa_term_info_supplement(termInfo, fallback);
        chafa_term_info_unref(fallback);

        // Every pattern of two by two parts: blank, full, halves and quadrants.
        symbols = chafa_symbol_map_new();
        chafa_symbol_map_add_by_tags(symbols,
                                     static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                                  CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD));
    }
    ~Chafa() {
        chafa_symbol_map_unref(symbols);
        chafa_term_info_unref(termInfo);
    }

    // Has libchafa turn each combination of parts (four colours, top left first, four bits
    // each) into a cell, side by side on one row of cells.
    void convert(const std::vector<std::uint16_t>& combinations) {
        const int columns = static_cast<int>(combinations.size());
        IndexedPicture parts{columns * kPartsPerCell, kPartsPerCell, {}};
        parts.indices.resize(static_cast<std::size_t>(parts.width) * parts.height);
        for (int i = 0; i < columns; ++i) {
            for (int part = 0; part < 4; ++part) {
                parts.at(i * kPartsPerCell + part % 2,
                         part / 2) = static_cast<std::uint8_t>((combinations[i] >> (12 - 4 * part)) & 0x0F);
            }
        }
        constexpr int kRepeat = kChafaCellPixels / kPartsPerCell;
        const std::vector<std::uint8_t> rgb = ToRgb(parts, kRepeat);

        ChafaCanvasConfig* config = NewConfig(columns, 1, kChafaCellPixels, kChafaCellPixels);
        chafa_canvas_config_set_symbol_map(config, symbols);
        chafa_canvas_config_set_work_factor(config, 1.0f);
        ChafaCanvas* canvas = chafa_canvas_new(config);
        chafa_canvas_config_unref(config);
        const int width = parts.width * kRepeat;
        chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), width, kChafaCellPixels, width * 3);
        for (int i = 0; i < columns; ++i) {
            gint foreground = 0;
            gint background = 0;
            chafa_canvas_get_colors_at(canvas, i, 0, &foreground, &background);
            TerminalCell cell{static_cast<char32_t>(chafa_canvas_get_char_at(canvas, i, 0)),
                              NearestPaletteColour(static_cast<std::uint32_t>(foreground)),
                              NearestPaletteColour(static_cast<std::uint32_t>(background))};
            if (cell.glyph == U' ') cell.foreground = cell.background;  // no ink: nothing to colour
            cellOfParts[combinations[i]] = cell;
        }
        chafa_canvas_unref(canvas);
    }
};

ChartPictures::ChartPictures() : chafa_(std::make_unique<Chafa>()) {}
ChartPictures::~ChartPictures() = default;

void ChartPictures::drawInSymbols(const GraphicsPage& page, const ChartArea& area, CellGrid& grid) {
    if (area.columns <= 0 || area.rows <= 0) return;
    IndexedPicture parts = PoolPage(page, area.columns * kPartsPerCell, area.rows * kPartsPerCell);
    KeepTwoColoursPerBlock(parts, kPartsPerCell, kPartsPerCell);

    std::vector<std::uint16_t> combinations(static_cast<std::size_t>(area.columns) * area.rows);
    std::vector<std::uint16_t> unseen;
    for (int row = 0; row < area.rows; ++row) {
        for (int column = 0; column < area.columns; ++column) {
            std::uint16_t combination = 0;
            for (int part = 0; part < 4; ++part) {
                combination = static_cast<std::uint16_t>(
                    (combination << 4) | parts.at(column * kPartsPerCell + part % 2, row * kPartsPerCell + part / 2));
            }
            combinations[static_cast<std::size_t>(row) * area.columns + column] = combination;
            if (!chafa_->cellOfParts.contains(combination) &&
                std::find(unseen.begin(), unseen.end(), combination) == unseen.end()) {
                unseen.push_back(combination);
            }
        }
    }
    if (!unseen.empty()) chafa_->convert(unseen);

    for (int row = 0; row < area.rows; ++row) {
        for (int column = 0; column < area.columns; ++column) {
            const int x = area.column + column;
            const int y = area.row + row;
            if (x < grid.columns && y < grid.rows) {
                grid.at(x, y) = chafa_->cellOfParts.at(
                    combinations[static_cast<std::size_t>(row) * area.columns + column]);
            }
        }
    }
}

std::string ChartPictures::drawInPixels(const GraphicsPage& page, const ChartArea& area, int cellWidth, int cellHeight,
                                        PixelProtocol protocol) {
    if (protocol == PixelProtocol::None || area.columns <= 0 || area.rows <= 0) return {};
    if (!IsPlausibleCellSize(cellWidth, cellHeight)) {
        cellWidth = kDefaultCellWidth;
        cellHeight = kDefaultCellHeight;
    }
    // However large the terminal says it is, the picture stays a size worth sending.
    cellWidth = std::clamp(kLargestPictureSide / area.columns, 1, cellWidth);
    cellHeight = std::clamp(kLargestPictureSide / area.rows, 1, cellHeight);
    if (protocol == PixelProtocol::Kitty) {
        // The kitty protocol sends every pixel unpacked and lets the terminal scale it:
        // about the chart's own size is sharp enough and keeps each picture small.
        cellWidth = std::clamp((kScreenWidth + area.columns - 1) / area.columns, 1, cellWidth);
        cellHeight = std::clamp((kScreenHeight + area.rows - 1) / area.rows, 1, cellHeight);
    }
    const int width = area.columns * cellWidth;
    const int height = area.rows * cellHeight;
    // Whole-number enlargement keeps pixels sharp before libchafa scales the rest; a
    // picture smaller than the chart is pooled so no star is lost.
    IndexedPicture picture = width >= kScreenWidth && height >= kScreenHeight
                                 ? EnlargePage(page, std::min(width / kScreenWidth, height / kScreenHeight))
                                 : PoolPage(page, width, height);
    const std::vector<std::uint8_t> rgb = ToRgb(picture, 1);

    ChafaCanvasConfig* config = NewConfig(area.columns, area.rows, cellWidth, cellHeight);
    chafa_canvas_config_set_pixel_mode(config, protocol == PixelProtocol::Sixel ? CHAFA_PIXEL_MODE_SIXELS
                                                                                : CHAFA_PIXEL_MODE_KITTY);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), picture.width, picture.height,
                                 picture.width * 3);
    GString* printed = chafa_canvas_print(canvas, chafa_->termInfo);
    std::string bytes(printed->str, printed->len);
    g_string_free(printed, TRUE);
    chafa_canvas_unref(canvas);
    return bytes;
}

}  // namespace starchart
