/*
 * Checks that OpenGL is chosen only when the directory holds a graphics device node and the second
 * argument does not ask for software. Scratch directories stand for the device directory, so the
 * machine's own hardware has no say.
 */
#include "host/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_directory.h"

namespace starchart {
namespace {

TEST(RendererChoice, OpenGlOnlyWhereADrmDeviceIsThereAndSoftwareIsNotAsked) {
    testing::ScratchDirectory devices;
    EXPECT_FALSE(GraphicsProcessorDrawsOpenGl(devices.path() / "missing", nullptr));
    EXPECT_FALSE(GraphicsProcessorDrawsOpenGl(devices.path(), nullptr));  // no device in it
    // An entry with another name leaves the directory non-empty but still counts as no device.
    devices.write("by-path", "");
    EXPECT_FALSE(GraphicsProcessorDrawsOpenGl(devices.path(), nullptr));

    for (const char* device : {"renderD128", "card0"}) {
        SCOPED_TRACE(device);
        testing::ScratchDirectory withDevice;
        withDevice.write(device, "");
        EXPECT_TRUE(GraphicsProcessorDrawsOpenGl(withDevice.path(), nullptr));
        EXPECT_TRUE(GraphicsProcessorDrawsOpenGl(withDevice.path(), ""));
        EXPECT_TRUE(GraphicsProcessorDrawsOpenGl(withDevice.path(), "0"));
        EXPECT_FALSE(GraphicsProcessorDrawsOpenGl(withDevice.path(), "1"));
        EXPECT_FALSE(GraphicsProcessorDrawsOpenGl(withDevice.path(), "true"));
    }
}

}  // namespace
}  // namespace starchart
