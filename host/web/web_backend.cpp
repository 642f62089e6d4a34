#include "host/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "host/web/page_keys.h"
#include "machine/code_page_437.h"
#include "machine/palette.h"
#include "machine/screen_geometry.h"
#include "machine/screen_picture.h"

namespace starchart {

// What the page hands the program's side, one at a time. The page (starchart-page.js)
// fills it in where kPageEventLayout says.
struct PageEvent {
    enum Kind : std::int32_t { None = 0, Key = 1, Pointer = 2, Break = 3, Close = 4, SavePicture = 5, Wheel = 6 };
    std::int32_t kind = None;
    std::int32_t modifiers = 0;          // Key: bit 0 Shift, 1 Ctrl, 2 Alt, 3 AltGr, 4 Num Lock
    std::int32_t buttons = 0;            // Pointer: bit 0 left, 1 right, 2 middle
    std::int32_t x = 0, y = 0;           // Pointer: where, in the canvas's own units...
    std::int32_t width = 0, height = 0;  // ... of which the canvas has this many
    std::array<char, 32> code{};         // Key: KeyboardEvent.code, UTF-8, zero-terminated
    std::array<char, 32> key{};          // Key: KeyboardEvent.key
};
static_assert(std::is_standard_layout_v<PageEvent> && sizeof(PageEvent::key) == sizeof(PageEvent::code));

// The layout of PageEvent as the page's script writes it, so that it is written only here:
// the byte offsets of the seven numbers and of the two texts, then the texts' capacity.
constexpr std::array<std::int32_t, 10> kPageEventLayout{
    offsetof(PageEvent, kind), offsetof(PageEvent, modifiers), offsetof(PageEvent, buttons), offsetof(PageEvent, x),
    offsetof(PageEvent, y),    offsetof(PageEvent, width),     offsetof(PageEvent, height),  offsetof(PageEvent, code),
    offsetof(PageEvent, key),  sizeof(PageEvent::key),
};

namespace {

// The page's JavaScript, which the C++ layout would break (=== into == =).
// clang-format off
EM_JS(void, PageShowPicture, (const std::uint8_t* rgba, int width, int height), {
    StarchartPage.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, PageShowText, (const char* utf8), { StarchartPage.showText(UTF8ToString(utf8)); });

EM_JS(void, PageShowCursor, (int shown, int column, int row, int red, int green, int blue), {
    StarchartPage.showCursor(shown != 0, column, row, red, green, blue);
});

EM_JS(void, PageSetEventLayout, (const std::int32_t* layout, int count), {
    StarchartPage.setEventLayout(HEAP32.slice(layout >> 2, (layout >> 2) + count));
});

EM_JS(int, PageTakeEvent, (PageEvent* event), { return StarchartPage.takeEvent(event); });

EM_ASYNC_JS(int, PageWaitForEvent, (int timeoutMs, PageEvent* event), {
    return await StarchartPage.waitForEvent(timeoutMs, event);
});

EM_JS(void, PageProgramEnded, (int exitCode, int runError), {
    StarchartPage.programEnded(exitCode, runError != 0);
});

EM_ASYNC_JS(int, PageWaitForStartAgain, (PageEvent* event), {
    return await StarchartPage.waitForStartAgain(event);
});

EM_JS(void, PagePrepareDirectory, (), { StarchartPage.prepareDirectory(); });

EM_JS(void, PageKeepChangedFiles, (), { StarchartPage.keepChangedFiles(); });

EM_JS(void, PageSavePicture, (const std::uint8_t* rgba, int width, int height), {
    StarchartPage.savePicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, PageToggleFullScreen, (), { StarchartPage.toggleFullScreen(); });

EM_JS(void, PageSetNightVision, (int on), { StarchartPage.setNightVision(on !== 0); });
EM_JS(char*, PageAddressQuery, (), {
    var query = StarchartPage.addressQuery();
    var size = lengthBytesUTF8(query) + 1;
    var text = _malloc(size);
    stringToUTF8(query, text, size);
    return text;
});

EM_JS(void, PageTell, (const char* utf8), { StarchartPage.tell(UTF8ToString(utf8)); });
// clang-format on

constexpr const char* kDirectory = "/starchart";
// A loop that only ever polls would never let the page run: now and then a poll waits for
// the browser too.
constexpr auto kLongestWithoutYield = std::chrono::milliseconds(50);
// Pictures of the screen are 1600x1200, as the window's: 4:3 and a whole 5x6 block for each
// pixel of the chart.
constexpr int kPictureWidth = 1600;
constexpr int kPictureHeight = 1200;

void ToRgba(const IndexedPicture& picture, std::vector<std::uint8_t>& rgba, bool nightVision) {
    rgba.resize(picture.indices.size() * 4);
    std::uint8_t* out = rgba.data();
    const std::array<Rgb, 16>& palette = DisplayPalette(nightVision);
    for (const std::uint8_t index : picture.indices) {
        const Rgb& colour = palette[index & 0x0F];
        *out++ = colour.red;
        *out++ = colour.green;
        *out++ = colour.blue;
        *out++ = 0xFF;
    }
}

// The text screen's rows as the PC shows their characters, without trailing blanks: what a
// screen reader reads out, and none for the graphics screen.
std::string ReadableText(const VideoMemory& video) {
    std::string text;
    if (video.mode != VideoMode::Text) return text;
    for (int row = 1; row <= kTextRows; ++row) {
        std::string line;
        for (int column = 1; column <= kTextColumns; ++column) {
            AppendUtf8(line, CodePage437ToUnicode(video.cell(column, row).character));
        }
        line.erase(line.find_last_not_of(' ') + 1);
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace

WebBackend::WebBackend() { PageSetEventLayout(kPageEventLayout.data(), static_cast<int>(kPageEventLayout.size())); }

void WebBackend::present(const VideoMemory& video) {
    shown_ = video;
    IndexedPicture picture;
    DrawScreen(video, picture);
    ToRgba(picture, rgba_, video.nightVision);
    PageShowPicture(rgba_.data(), picture.width, picture.height);
    // The page's own controls and text go red with the screen.
    PageSetNightVision(video.nightVision ? 1 : 0);
    PageShowText(ReadableText(video).c_str());
    const bool cursor = video.mode == VideoMode::Text && video.awaitingTypedInput;
    const Rgb& colour = DisplayPalette(
        video.nightVision)[video.cell(video.cursorColumn, video.cursorRow).attribute & 0x0F];
    PageShowCursor(cursor ? 1 : 0, video.cursorColumn, video.cursorRow, colour.red, colour.green, colour.blue);
}

std::optional<InputEvent> WebBackend::waitForInput(std::chrono::milliseconds timeout) {
    PageKeepChangedFiles();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        PageEvent event;
        const auto now = std::chrono::steady_clock::now();
        if (PageTakeEvent(&event) == 0) {
            const bool mayWait = now < deadline;
            if (!mayWait && now - lastYield_ < kLongestWithoutYield) return std::nullopt;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
            const int waitMs = mayWait ? static_cast<int>(std::min<long long>(left, INT_MAX)) : 0;
            PageWaitForEvent(waitMs, &event);
            lastYield_ = std::chrono::steady_clock::now();
            if (event.kind == PageEvent::None) {
                if (!mayWait || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
                continue;
            }
        }
        if (std::optional<InputEvent> input = take(event)) return input;
    }
}

std::optional<InputEvent> WebBackend::take(const PageEvent& event) {
    switch (event.kind) {
        case PageEvent::Key: {
            const PageKeyPress press{event.code.data(),          event.key.data(),           (event.modifiers & 1) != 0,
                                     (event.modifiers & 2) != 0, (event.modifiers & 4) != 0, (event.modifiers & 8) != 0,
                                     (event.modifiers & 16) != 0};
            const PageKeyTranslation translation = TranslatePageKey(press);
            switch (translation.action) {
                case PageKeyAction::Deliver: return translation.key;
                case PageKeyAction::Break: return BreakEvent{};
                case PageKeyAction::ToggleFullScreen: PageToggleFullScreen(); return std::nullopt;
                case PageKeyAction::SavePicture: savePicture(); return std::nullopt;
                case PageKeyAction::Ignore: return std::nullopt;
            }
            return std::nullopt;
        }
        case PageEvent::Pointer: {
            const DriverPosition position = MapPointerToDriverUnits(event.x, event.y,
                                                                    PixelRect{0, 0, event.width, event.height});
            return MouseEvent{static_cast<std::uint8_t>(event.buttons & 7), position.horizontal, position.vertical};
        }
        case PageEvent::Wheel: return WheelEvent{event.x};  // notches: the wheel's, or a pinch's steps
        case PageEvent::Break: return BreakEvent{};
        case PageEvent::Close: return CloseEvent{};
        case PageEvent::SavePicture: savePicture(); return std::nullopt;
        default: return std::nullopt;
    }
}

void WebBackend::savePicture() {
    IndexedPicture screen;
    DrawScreen(shown_, screen);
    std::vector<std::uint8_t> rgba;
    ToRgba(ScaleNearest(screen, kPictureWidth, kPictureHeight), rgba, shown_.nightVision);
    PageSavePicture(rgba.data(), kPictureWidth, kPictureHeight);
}

void WebBackend::programEnded(const VideoMemory& video, int exitCode, bool runError) {
    present(video);
    PageShowCursor(0, 1, 1, 0, 0, 0);
    PageKeepChangedFiles();
    startRefused_ = exitCode == 2 && !runError;
    if (!startRefused_) PageProgramEnded(exitCode, runError ? 1 : 0);
}

std::string WebBackend::addressQuery() const {
    char* text = PageAddressQuery();
    std::string query(text);
    std::free(text);
    return query;
}

void WebBackend::tell(const std::string& line) { PageTell(line.c_str()); }

std::filesystem::path WebBackend::prepareDirectory() {
    startRefused_ = false;
    PagePrepareDirectory();
    return kDirectory;
}

void WebBackend::waitForStartAgain() {
    for (;;) {
        PageEvent event;
        if (PageWaitForStartAgain(&event) != 0) return;
        take(event);  // only the page's own requests count here
    }
}

}  // namespace starchart
