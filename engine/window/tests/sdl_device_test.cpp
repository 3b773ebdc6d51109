#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/clip.h"
#include "engine/audio/source.h"
#include "engine/core/object_table.h"
#include "engine/loop/frame_loop.h"
#include "engine/window/sdl_device.h"
#include "engine/window/window_platform.h"

namespace engine::window {
namespace {

// The SDL device on the dummy driver (no sound card needed) takes what the audio renders.
TEST(SdlDeviceTest, OpensOnTheDummyDriverAndPlaysWhatIsRendered) {
    std::string why;
    if (!WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::unique_ptr<SdlDevice> device;
    try {
        device = std::make_unique<SdlDevice>();
    } catch (const WindowError& e) {
        GTEST_SKIP() << e.what();
    }
    EXPECT_GT(device->Rate(), 0);
    core::ObjectTable table;
    loop::FrameLoop loop(table);
    audio::Audio audio(loop, *device);
    auto& source = table.Create("tone").Add<audio::Source>();
    source.clip = audio::Clip::FromSamples("tone", 1, 48000, std::vector<float>(48000, 0.1f));
    source.Play();
    for (int i = 0; i < 20 && device->FramesPlayed() == 0; ++i) {
        loop.Step({1.0 / 60, 1.0 / 60, {}});
        std::this_thread::sleep_for(std::chrono::milliseconds(17));
    }
    EXPECT_GT(device->FramesPlayed(), 0u) << "the callback thread read the ring";
    EXPECT_TRUE(device->TakeEvents().empty());
}

}  // namespace
}  // namespace engine::window
