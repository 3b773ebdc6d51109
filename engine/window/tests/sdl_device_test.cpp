#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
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

// The SDL device on the dummy driver, or null with why not (no display, or no device opens).
std::unique_ptr<SdlDevice> OpenDummy(std::string& why) {
    if (!WindowPlatform::DisplayAvailable(&why)) {
        why = "no display: " + why;
        return nullptr;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    try {
        return std::make_unique<SdlDevice>();
    } catch (const WindowError& e) {
        why = e.what();
        return nullptr;
    }
}

// The SDL device on the dummy driver (no sound card needed) takes what the audio renders.
TEST(SdlDeviceTest, OpensOnTheDummyDriverAndPlaysWhatIsRendered) {
    std::string why;
    const std::unique_ptr<SdlDevice> device = OpenDummy(why);
    if (!device) GTEST_SKIP() << why;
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

// Device arrival and removal come as the SDL events the event loop delivers; pushed here as a
// plugged-in or pulled-out device would raise them, each reaches the audio's subscribers as
// configurationChanged(true) in phase 2 of the next frame, in order, and once.
TEST(SdlDeviceTest, DeviceArrivalAndRemovalReportAConfigurationChange) {
    std::string why;
    const std::unique_ptr<SdlDevice> device = OpenDummy(why);
    if (!device) GTEST_SKIP() << why;
    core::ObjectTable table;
    loop::FrameLoop loop(table);
    audio::Audio audio(loop, *device);
    std::vector<std::pair<bool, int>> changes;
    auto subscription = audio.configurationChanged.Subscribe([&](bool deviceWasChanged) {
        changes.emplace_back(deviceWasChanged, loop.CurrentPhase());
    });
    const auto push = [](std::uint32_t type) {
        SDL_Event event{};
        event.type = type;
        event.adevice.type = type;
        event.adevice.which = 7;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    };
    push(SDL_AUDIODEVICEADDED);
    push(SDL_AUDIODEVICEREMOVED);
    SDL_FlushEvents(SDL_AUDIODEVICEADDED, SDL_AUDIODEVICEREMOVED);
    EXPECT_TRUE(changes.empty()) << "raised in the frame, not by the event's thread";
    loop.Step({1.0 / 60, 1.0 / 60, {}});
    const int events = static_cast<int>(loop::Phase::PlatformEvents);
    EXPECT_EQ(changes, (std::vector<std::pair<bool, int>>{{true, events}, {true, events}}));
    loop.Step({1.0 / 60, 1.0 / 60, {}});
    EXPECT_EQ(changes.size(), 2u) << "each change once";
}

}  // namespace
}  // namespace engine::window
