// starchart-render: draws the chart of STARS.DAT and SETUP, as "plot stars" does, into a PNG.

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/star_catalogue.h"
#include "chart/chart.h"
#include "chart/chart_picture.h"
#include "file_check.h"
#include "files/file_writer.h"
#include "files/png_writer.h"
#include "machine/code_locations.h"
#include "machine/program_end.h"
#include "options/start_settings.h"
#include "overlays/chart_overlays.h"
#include "render_options.h"
#include "render_reports.h"
#include "render_telescope.h"
#include "setup/setup_file.h"
#include "text/quoted_bytes.h"

namespace starchart::render {
namespace {

// Reports on both files, in the program's own order; 1 when there is anything to report.
int Check(const RenderOptions& options) {
    // ReadFileToCheck gets true for the catalogue and false for the setup. The bytes live until
    // the end of this statement, which is long enough for the views CheckStarCatalogue takes, and
    // the report holds its findings as strings of its own. The catalogue is read and checked
    // before SETUP is opened, so a catalogue that cannot be read ends the run first.
    const CheckReport stars = CheckStarCatalogue(ReadFileToCheck(options.stars(), true), options.stars().string());
    const CheckReport setup = CheckSetup(ReadFileToCheck(options.setup(), false), options.setup().string());
    for (const CheckReport* report : {&stars, &setup}) {
        for (const std::string& finding : report->findings) std::cout << finding << '\n';
    }
    std::cout << options.stars().string() << ": " << stars.lines << " stars, " << stars.findings.size()
              << " to report\n"
              << options.setup().string() << ": " << setup.findings.size() << " to report\n";
    // This number travels through Render and main unchanged and becomes the exit status.
    return stars.findings.empty() && setup.findings.empty() ? 0 : 1;
}

// Runs what the options ask for and returns the exit status. Failures to read or write leave as
// exceptions for main to report, and notices may gain lines here that main prints only when this
// returns.
int Render(const RenderOptions& options, const StartSettings& start, std::vector<std::string>& notices) {
    // A check returns before anything is loaded or drawn, so --table or --out given beside --check
    // writes no file.
    if (options.check) return Check(options);
    // In the program's own order: the catalogue, then the setup.
    const StarTable stars = ReadStarCatalogueFile(options.stars());
    SetupFields fields;
    ObserverValues values;
    LoadSetup(options.setup(), fields, values);
    // The settings go on top of what SETUP held, so they must follow LoadSetup and come before
    // values is used for drawing.
    ApplyStartSettings(start, stars, fields, values, &notices);

    Machine machine;
    ViewGeometry geometry;
    PlottedTable plotted;
    ChartOverlays overlays(stars, start.overlays);
    DrawChart(machine, stars, values, geometry, plotted, &overlays);
    std::optional<PagePoint> reticle;
    // A failed go-to does not stop the run: its status is kept for the return below, the outputs
    // are still written, and reticle stays empty when no pointing is known.
    const int telescopeStatus = start.telescope ? UseTelescope(options, start, stars, values, geometry, reticle) : 0;

    if (options.printSetup) std::cout << SetupText(fields, values);
    if (options.identify)
        std::cout << IdentificationText(stars, plotted, options.identify->x, options.identify->y,
                                        &overlays.plottedObjects());
    // With --out - the picture goes to standard output as well, so the texts are flushed to stand
    // ahead of its bytes.
    std::cout.flush();
    if (options.table) {
        const std::string text = PlottedTableText(stars, plotted);
        WriteWholeFile(*options.table, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                       WriteLocations::All(code_locations::kWritePlottedTable));
    }
    if (options.writesPicture()) {
        // The reticle is laid over the finished, scaled picture and not over the machine's page.
        IndexedPicture picture = ChartPicture(machine.video.page, options.scale);
        DrawScreenLayer(ScreenLayer{reticle}, picture);
        WriteIndexedPng(options.picture, picture.width, picture.height, picture.indices, start.nightVision);
    }
    return telescopeStatus;
}

}  // namespace
}  // namespace starchart::render

int main(int argc, char** argv) {
    using namespace starchart;
    // A write beyond the file size limit (ulimit -f) then fails with EFBIG, and the program
    // reports it as any other failed write, instead of being killed halfway.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const render::ParsedOptions parsed = render::ParseRenderOptions(arguments);
    // A bad option wins over --help and --version: "--help --scale 0" ends here with status 2 and
    // prints no help.
    if (!parsed.error.empty()) {
        std::cerr << "starchart-render: " << ShownOnTerminal(parsed.error) << " (see starchart-render --help)\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << render::RenderUsage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "starchart-render " << STARCHART_VERSION << '\n';
        return 0;
    }
    StartSettings start;
    try {
        start = ResolveStartOptions(parsed.options.start);
    } catch (const StartOptionError& refused) {
        std::cerr << "starchart-render: " << ShownOnTerminal(refused.message) << " (see starchart-render --help)\n";
        return 2;
    }
    try {
        std::vector<std::string> notices = start.notices;
        const int exitCode = render::Render(parsed.options, start, notices);
        // Once the chart is drawn: a refusal stays the one line it is.
        for (std::string_view line : notices) {
            // This shortens the view only; the notice itself stays as it was.
            if (line.ends_with(kMenuHint)) line.remove_suffix(kMenuHint.size());
            std::cerr << "starchart-render: " << ShownOnTerminal(line) << '\n';
        }
        return exitCode;
    } catch (const StartOptionError& refused) {
        std::cerr << "starchart-render: " << ShownOnTerminal(refused.message) << '\n';
        return 2;
    } catch (const ProgramEnd& end) {
        // The exit status is the run-time error's own number, so a 2 can also mean a file not
        // found; the text on standard error tells it from a refused option.
        std::cerr << end.report() << '\n';
        if (end.fileFailure()) {
            std::cerr << "starchart-render: " << ShownOnTerminal(DescribeFileFailure(*end.fileFailure())) << '\n';
        }
        return end.exitCode();
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is a std::exception, so this handler has to stand before the general one,
        // or running out of memory would end with status 1.
        std::cerr << ComposeRunErrorReport(kHeapOverflowError, code_locations::kHeapOverflow) << '\n';
        return kHeapOverflowError;
    } catch (const std::exception& failure) {
        std::cerr << "starchart-render: " << ShownOnTerminal(failure.what()) << '\n';
        return 1;
    }
}
