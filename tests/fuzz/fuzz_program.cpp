// The whole program on the headless backend, fed any stream of keys and mouse events, in a
// scratch directory with a small STARS.DAT and SETUP. It ends only by "quit" (0) or by the
// user breaking off or closing (255), never with a run-time error; it writes no file but
// SETUP and leaves nothing else behind; and every SETUP it writes holds exactly the texts the
// menu shows as it is saved, canonical ones, which load back to the same texts.
//
// Input: a first byte whose lowest bit says whether there is a mouse, then one step a byte:
//   00h-7Fh, 8Eh-FFh  the key with that character (Enter is 0Dh)
//   80h               an extended key, scan code in the next byte
//   81h-84h           up, down, left, right
//   85h               the mouse over a pixel: the next two bytes give column and row
//   86h               the mouse anywhere a driver can say: the next four bytes, two 16-bit units
//   87h, 88h          left button down, all buttons up
//   89h               the buttons in the low three bits of the next byte
//   8Ah               a wait that brings nothing
//   8Bh               Ctrl-Break
//   8Ch               the window is closed
// A stream that runs out closes the window, so every run ends after its steps.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/program.h"
#include "setup/menu.h"
#include "setup/normalisers.h"
#include "setup/setup_file.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/headless_backend.h"

namespace starchart::fuzz {
namespace {

constexpr std::size_t kMostSteps = 4096;

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The scratch directory and the two files as they were put there.
struct Scratch {
    std::filesystem::path directory;
    std::string catalogue;
    std::string setup;
};

Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

void RemoveScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(TheScratch().directory, ignored);
}

std::set<std::string> Entries(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
    return names;
}

std::string Describe(const SetupFields& f) {
    return QuotedBytes(f.latitudeText) + " " + QuotedBytes(f.longitudeText) + " " + QuotedBytes(f.dateText) + " " +
           QuotedBytes(f.timeText) + " " + QuotedBytes(f.zoneText) + " " + QuotedBytes(f.azimuthText) + " " +
           QuotedBytes(f.altitudeText) + " " + QuotedBytes(f.zoomText);
}

// The eight field texts as the menu shows them, "name = text" on rows 4 to 11.
SetupFields FieldsShown(const VideoMemory& video) {
    std::array<std::string, 8> texts;
    for (int item = 1; item <= 8; ++item) {
        const std::size_t start = MenuItemNames[static_cast<std::size_t>(item - 1)].length() + 4;
        std::string text = TextAt(video, static_cast<int>(start), item + 3, kTextColumns);
        text.erase(text.find_last_not_of(' ') + 1);
        texts[item - 1] = text;
    }
    return SetupFieldsFrom(texts);
}

// Runs the script and looks at the directory after every Enter, the only key that saves.
class WatchedBackend : public HeadlessBackend {
public:
    WatchedBackend(Script script, bool pointer) : HeadlessBackend(std::move(script), pointer) {}

    std::optional<InputEvent> waitForInput(std::chrono::milliseconds timeout) override {
        if (afterEnter_) checkDirectory();
        std::optional<InputEvent> event = HeadlessBackend::waitForInput(timeout);
        const auto* key = event ? std::get_if<KeyEvent>(&*event) : nullptr;
        afterEnter_ = key != nullptr && key->character == 0x0D;
        return event;
    }

    void checkDirectory() {
        const Scratch& scratch = TheScratch();
        const std::set<std::string> entries = Entries(scratch.directory);
        FUZZ_CHECK((entries == std::set<std::string>{"SETUP", "STARS.DAT"}),
                   "the directory holds " + std::to_string(entries.size()) + " entries");
        FUZZ_CHECK(ReadBytes(scratch.directory / "STARS.DAT") == scratch.catalogue, "STARS.DAT was changed");
        const std::string setup = ReadBytes(scratch.directory / "SETUP");
        if (setup == lastSetup_) return;

        // A save: the menu is on the screen again with the fields as they were saved.
        const VideoMemory& video = screen();
        FUZZ_CHECK(video.mode == VideoMode::Text && TextAt(video, 39, 2, 4) == "MENU",
                   "SETUP was written, and the screen is not the menu:\n" + ScreenText(video));
        const SetupFields shown = FieldsShown(video);
        const SetupFields loaded = ReadSetupFields(setup);
        FUZZ_CHECK(loaded == shown, "saved " + QuotedBytes(setup) + " loads as " + Describe(loaded) +
                                        ", the menu shows " + Describe(shown));
        FUZZ_CHECK(SetupFileBytes(shown) == setup, "saved " + QuotedBytes(setup));

        // Saved texts are canonical: loading them normalises them to themselves, but for the
        // values the rounding carried to a limit ('-0.0', a direction shown as '360.0').
        SetupFields normalised = loaded;
        ObserverValues values;
        NormaliseAllFields(normalised, values);
        SetupFields allowed = loaded;
        if (loaded.latitudeText == "-0.0") allowed.latitudeText = " 0.0";
        if (loaded.longitudeText == "360.0") allowed.longitudeText = "  0.0";
        if (loaded.azimuthText == "360.0") allowed.azimuthText = " 0.0";
        FUZZ_CHECK(normalised == allowed, Describe(loaded) + " normalises to " + Describe(normalised));
        lastSetup_ = setup;
    }

    void expectSetup(std::string bytes) { lastSetup_ = std::move(bytes); }

private:
    bool afterEnter_ = false;
    std::string lastSetup_;
};

Script ScriptFrom(const std::uint8_t* data, std::size_t size) {
    Script script;
    std::size_t steps = 0;
    auto next = [&](std::size_t& i) -> std::uint8_t { return ++i < size ? data[i] : 0; };
    for (std::size_t i = 1; i < size && steps < kMostSteps; ++i, ++steps) {
        const std::uint8_t byte = data[i];
        switch (byte) {
            case 0x80: script.extended(next(i)); break;
            case 0x81: script.up(); break;
            case 0x82: script.down(); break;
            case 0x83: script.left(); break;
            case 0x84: script.right(); break;
            case 0x85: {
                const int x = next(i) * kScreenWidth / 256;
                const int y = next(i) * kScreenHeight / 256;
                script.mouseToPixel(x, y);
                break;
            }
            case 0x86: {
                std::uint8_t units[4];
                for (std::uint8_t& unit : units) unit = next(i);
                script.mouseTo(static_cast<std::int16_t>(units[0] | (units[1] << 8)),
                               static_cast<std::int16_t>(units[2] | (units[3] << 8)));
                break;
            }
            case 0x87: script.press(); break;
            case 0x88: script.release(); break;
            case 0x89: script.buttons(next(i) & 0x07); break;
            case 0x8A: script.idle(); break;
            case 0x8B: script.ctrlBreak(); break;
            case 0x8C: script.close(); break;
            default: script.key(byte); break;
        }
    }
    return script;
}

}  // namespace
}  // namespace starchart::fuzz

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    using namespace starchart::fuzz;
    Scratch& scratch = TheScratch();
    scratch.directory = std::filesystem::temp_directory_path() /
                        ("starchart-fuzz-program-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch.directory);
    const std::filesystem::path fixtures = std::filesystem::path(STARCHART_FIXTURES) / "app";
    scratch.catalogue = ReadBytes(fixtures / "STARS.DAT");
    scratch.setup = ReadBytes(fixtures / "SETUP");
    FUZZ_CHECK(!scratch.catalogue.empty() && !scratch.setup.empty(), "no fixtures in " + fixtures.string());
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace starchart;
    using namespace starchart::fuzz;
    if (size < 1) return 0;
    const Scratch& scratch = TheScratch();
    for (const std::string& name : Entries(scratch.directory)) {
        if (name != "SETUP" && name != "STARS.DAT") std::filesystem::remove_all(scratch.directory / name);
    }
    WriteBytes(scratch.directory / "STARS.DAT", scratch.catalogue);
    WriteBytes(scratch.directory / "SETUP", scratch.setup);

    WatchedBackend backend(ScriptFrom(data, size), (data[0] & 1) != 0);
    backend.expectSetup(scratch.setup);
    const int exitCode = RunProgram(backend, scratch.directory);

    FUZZ_CHECK((exitCode == 0 || exitCode == 255) && !backend.endedWithRunError(),
               "ended with " + std::to_string(exitCode) + ":\n" + ScreenText(backend.finalScreen()));
    backend.checkDirectory();
    return 0;
}
