#pragma once

#include <memory>
#include <string>

#include "host/terminal/cell_grid.h"
#include "host/terminal/screen_layout.h"
#include "machine/machine.h"

namespace starchart {

// How a terminal can show real pixels.
enum class PixelProtocol { None, Sixel, Kitty };

// Turns the graphics page into what the terminal shows, through libchafa: symbols in the
// palette's colours, or a sixel or kitty picture.
class ChartPictures {
public:
    ChartPictures();
    ~ChartPictures();
    ChartPictures(const ChartPictures&) = delete;
    ChartPictures& operator=(const ChartPictures&) = delete;

    // Draws the chart into the cells of area in grid, as block symbols: two by two chart
    // areas per cell, each showing the most important colour under it, so no star and no
    // arm of the cross is ever averaged away.
    void drawInSymbols(const GraphicsPage& page, const ChartArea& area, CellGrid& grid);
    // The same for a chart that made room for words over it (PageWords::beneath): in the
    // densest symbols libchafa has for the terminal (two by three parts a cell, but on the
    // Linux console), with the words' pixels left out and the words written in the
    // terminal's own letters in the cells under them (PlaceWordsInCells), so that they can
    // be read and hide no star. Without that room, as above.
    void drawInSymbols(const GraphicsPage& page, const PageWords& words, const ChartArea& area, CellGrid& grid);

    // The bytes that show the chart as a picture over area, cells of cellWidth x cellHeight
    // pixels; to be written with the cursor at the area's top left. With night vision the
    // picture is in the palette's reds.
    std::string drawInPixels(const GraphicsPage& page, const ChartArea& area, int cellWidth, int cellHeight,
                             PixelProtocol protocol, bool nightVision = false);

private:
    struct PartGrid;
    struct Chafa;
    std::unique_ptr<Chafa> chafa_;
};

}  // namespace starchart
