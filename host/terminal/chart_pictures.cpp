#include "host/terminal/chart_pictures.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "host/terminal/page_pooling.h"
#include "host/terminal/screen_layout.h"
#include "host/terminal/word_cells.h"
#include "machine/palette.h"

namespace starchart {

namespace {

// libchafa judges symbols on 8 x 8 pixels per cell; handing it exactly that many leaves it
// nothing to scale, so each two-by-two part of a cell is one solid colour.
constexpr int kChafaCellPixels = 8;
constexpr int kPartsAcross = 2;
// Without word from the terminal, a common cell size.
constexpr int kDefaultCellWidth = 10;
constexpr int kDefaultCellHeight = 20;

std::vector<std::uint8_t> ToRgb(const IndexedPicture& picture, int repeat,
                                const std::array<Rgb, 16>& palette = kPalette) {
    const int width = picture.width * repeat;
    const int height = picture.height * repeat;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& colour = palette[picture.at(x / repeat, y / repeat) & 0x0F];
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

// How finely a cell is cut into parts of one colour each: two across, and two or three down.
struct ChartPictures::PartGrid {
    int down;                   // 2: quadrants, 3: sextants
    std::array<int, 4> bounds;  // the rows of libchafa's 8x8 cell where each part down begins, and 8
    ChafaSymbolMap* symbols = nullptr;
    // A cell shows its parts' colours; what libchafa made of each combination seen so far,
    // so that a moving cross costs a look-up per cell rather than a conversion.
    std::unordered_map<std::uint32_t, TerminalCell> cellOfParts;

    PartGrid(int partsDown, ChafaSymbolTags tags) : down(partsDown) {
        // libchafa's sextants are three, two and three of its rows high.
        bounds = down == 2 ? std::array<int, 4>{0, 4, 8, 8} : std::array<int, 4>{0, 3, 5, 8};
        symbols = chafa_symbol_map_new();
        chafa_symbol_map_add_by_tags(symbols, tags);
    }
    ~PartGrid() { chafa_symbol_map_unref(symbols); }
    PartGrid(const PartGrid&) = delete;
    PartGrid& operator=(const PartGrid&) = delete;

    int parts() const { return kPartsAcross * down; }

    // Has libchafa turn each combination of parts (their colours, top left first, four bits
    // each) into a cell, side by side on one row of cells.
    void convert(const std::vector<std::uint32_t>& combinations) {
        const int columns = static_cast<int>(combinations.size());
        constexpr int kRepeat = kChafaCellPixels / kPartsAcross;
        const int width = columns * kChafaCellPixels;
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * kChafaCellPixels * 3);
        std::size_t i = 0;
        for (int y = 0; y < kChafaCellPixels; ++y) {
            const int partRow = y < bounds[1] ? 0 : y < bounds[2] ? 1 : 2;
            for (int x = 0; x < width; ++x) {
                const int part = partRow * kPartsAcross + (x % kChafaCellPixels) / kRepeat;
                const std::uint32_t combination = combinations[static_cast<std::size_t>(x / kChafaCellPixels)];
                const Rgb& colour = kPalette[(combination >> (4 * (parts() - 1 - part))) & 0x0F];
                rgb[i++] = colour.red;
                rgb[i++] = colour.green;
                rgb[i++] = colour.blue;
            }
        }

        ChafaCanvasConfig* config = NewConfig(columns, 1, kChafaCellPixels, kChafaCellPixels);
        chafa_canvas_config_set_symbol_map(config, symbols);
        chafa_canvas_config_set_work_factor(config, 1.0f);
        ChafaCanvas* canvas = chafa_canvas_new(config);
        chafa_canvas_config_unref(config);
        chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), width, kChafaCellPixels, width * 3);
        for (int c = 0; c < columns; ++c) {
            gint foreground = 0;
            gint background = 0;
            chafa_canvas_get_colors_at(canvas, c, 0, &foreground, &background);
            TerminalCell cell{static_cast<char32_t>(chafa_canvas_get_char_at(canvas, c, 0)),
                              NearestPaletteColour(static_cast<std::uint32_t>(foreground)),
                              NearestPaletteColour(static_cast<std::uint32_t>(background))};
            if (cell.glyph == U' ') cell.foreground = cell.background;  // no ink: nothing to colour
            cellOfParts[combinations[static_cast<std::size_t>(c)]] = cell;
        }
        chafa_canvas_unref(canvas);
    }

    // Draws the page into the cells of area in grid, each cell showing the most important
    // colours of its parts.
    void draw(const GraphicsPage& page, const ChartArea& area, CellGrid& grid) {
        IndexedPicture picture = PoolPage(page, area.columns * kPartsAcross, area.rows * down);
        KeepTwoColoursPerBlock(picture, kPartsAcross, down);

        std::vector<std::uint32_t> combinations(static_cast<std::size_t>(area.columns) * area.rows);
        std::vector<std::uint32_t> unseen;
        for (int row = 0; row < area.rows; ++row) {
            for (int column = 0; column < area.columns; ++column) {
                std::uint32_t combination = 0;
                for (int part = 0; part < parts(); ++part) {
                    combination = (combination << 4) | picture.at(column * kPartsAcross + part % kPartsAcross,
                                                                  row * down + part / kPartsAcross);
                }
                combinations[static_cast<std::size_t>(row) * area.columns + column] = combination;
                if (!cellOfParts.contains(combination) &&
                    std::find(unseen.begin(), unseen.end(), combination) == unseen.end()) {
                    unseen.push_back(combination);
                }
            }
        }
        if (!unseen.empty()) convert(unseen);

        for (int row = 0; row < area.rows; ++row) {
            for (int column = 0; column < area.columns; ++column) {
                const int x = area.column + column;
                const int y = area.row + row;
                if (x < grid.columns && y < grid.rows) {
                    grid.at(x, y) = cellOfParts.at(combinations[static_cast<std::size_t>(row) * area.columns + column]);
                }
            }
        }
    }
};

struct ChartPictures::Chafa {
    ChafaTermInfo* termInfo = nullptr;
    // Every pattern of two by two parts: blank, full, halves and quadrants.
    PartGrid quadrants{2, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                       CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD)};
    // Every pattern of two by three: blank, full, the upright halves and the sextants.
    PartGrid sextants{3, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                                      CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_SEXTANT)};
    // The Linux console's fonts have no sextants: there the quadrants are the densest.
    bool showsSextants = true;

    Chafa() {
        // The terminal's own sequences where libchafa knows the terminal, the common ones
        // for the rest (the pixel protocols are chosen by what the terminal answers).
        gchar** environment = g_get_environ();
        ChafaTermDb* database = chafa_term_db_get_default();
        termInfo = chafa_term_db_detect(database, environment);
        const gchar* term = g_environ_getenv(environment, "TERM");
        showsSextants = term == nullptr || !g_str_has_prefix(term, "linux");
        g_strfreev(environment);
        ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(database);
        chafa_term_info_supplement(termInfo, fallback);
        chafa_term_info_unref(fallback);
    }
    ~Chafa() { chafa_term_info_unref(termInfo); }
};

ChartPictures::ChartPictures() : chafa_(std::make_unique<Chafa>()) {}
ChartPictures::~ChartPictures() = default;

void ChartPictures::drawInSymbols(const GraphicsPage& page, const ChartArea& area, CellGrid& grid) {
    if (area.columns <= 0 || area.rows <= 0) return;
    chafa_->quadrants.draw(page, area, grid);
}

void ChartPictures::drawInSymbols(const GraphicsPage& page, const PageWords& words, const ChartArea& area,
                                  CellGrid& grid) {
    if (words.beneath.size() != page.size()) {
        drawInSymbols(page, area, grid);
        return;
    }
    if (area.columns <= 0 || area.rows <= 0) return;
    PartGrid& parts = chafa_->showsSextants ? chafa_->sextants : chafa_->quadrants;
    const GraphicsPage withoutWords = PageWithoutWords(page, words);
    parts.draw(withoutWords, area, grid);

    // The cells stand for the pixels of their parts.
    auto cellSpans = [](const std::vector<PixelSpan>& partSpans, int partsPerCell) {
        std::vector<PixelSpan> cells(partSpans.size() / static_cast<std::size_t>(partsPerCell),
                                     PixelSpan{std::numeric_limits<int>::max(), -1});
        for (std::size_t part = 0; part < cells.size() * static_cast<std::size_t>(partsPerCell); ++part) {
            PixelSpan& cell = cells[part / static_cast<std::size_t>(partsPerCell)];
            cell.first = std::min(cell.first, partSpans[part].first);
            cell.last = std::max(cell.last, partSpans[part].last);
        }
        return cells;
    };
    const std::vector<PixelSpan> columns = cellSpans(PooledSpans(kScreenWidth, area.columns * kPartsAcross),
                                                     kPartsAcross);
    const std::vector<PixelSpan> rows = cellSpans(PooledSpans(kScreenHeight, area.rows * parts.down), parts.down);
    for (const WordCell& cell : PlaceWordsInCells(withoutWords, words, columns, rows)) {
        const int x = area.column + cell.column;
        const int y = area.row + cell.row;
        if (x < grid.columns && y < grid.rows) {
            grid.at(x, y) = TerminalCell{static_cast<char32_t>(cell.glyph), cell.foreground, cell.background};
        }
    }
}

std::string ChartPictures::drawInPixels(const GraphicsPage& page, const ChartArea& area, int cellWidth, int cellHeight,
                                        PixelProtocol protocol, bool nightVision) {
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
    const std::vector<std::uint8_t> rgb = ToRgb(picture, 1, DisplayPalette(nightVision));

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
