/*
 * Puts Cyrillic text on the system clipboard through SDL, reads it back, and checks that bytes
 * which are not UTF-8 are refused and leave the earlier text in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/window/sdl_services.h"
#include "engine/window/window_platform.h"

namespace engine::window {
namespace {

TEST(SdlClipboard, RoundTripsUtf8AndRefusesTheRest) {
    std::string why;
    if (!WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    WindowOptions options;
    options.width = 32;
    options.height = 24;
    options.vsync = false;
    std::unique_ptr<WindowPlatform> window;
    try {
        window = std::make_unique<WindowPlatform>(options);
    } catch (const WindowError& e) {
        GTEST_SKIP() << e.what();
    }
    SdlClipboard clipboard;
    ASSERT_TRUE(clipboard.Set("Ваш ID 1234"));
    EXPECT_EQ(clipboard.Get(), "Ваш ID 1234");
    // C0 AF is an overlong form of "/", which UTF-8 forbids, so Set must return false.
    EXPECT_FALSE(clipboard.Set("\xc0\xaf"));
    EXPECT_EQ(clipboard.Get(), "Ваш ID 1234");
}

}  // namespace
}  // namespace engine::window
