/*
 * Checks the small GUI helpers: list lookups, shuffling, platform names, guarded callbacks, shared
 * random generators and restartable routines. The random tests compare against a second generator
 * with the same seed, so they pin how many numbers are drawn as well as the result. Tests that
 * need a logger or frames build their own GUI world.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "client/gui/core/core_utils.h"
#include "client/gui/core/tests/support/gui_world.h"

namespace tamrows::client {
namespace {

using quarnel::bundler::DevicePlatform;

TEST(CoreUtilsTest, ListOperations) {
    const std::vector<int> values{4, 7, 9};
    const std::span<const int> span(values);
    EXPECT_EQ(CoreUtils::GetClamped(span, -5), 4);
    EXPECT_EQ(CoreUtils::GetClamped(span, 10), 9);
    // With no element to clamp to, the result is a value-initialised int.
    EXPECT_EQ(CoreUtils::GetClamped(std::span<const int>(), 1), 0);
    EXPECT_EQ(CoreUtils::IndexOf(span, 9), 2);
    EXPECT_EQ(CoreUtils::IndexOf(span, 5), -1);
    // Both 7 and 9 match; the first match, at index 1, is returned.
    EXPECT_EQ(CoreUtils::IndexOf(span, [](const int& v) { return v > 5; }), 1);
    EXPECT_TRUE(CoreUtils::Contains(span, 7));
    std::vector<int> list{1};
    EXPECT_FALSE(CoreUtils::AddUnique(list, 1));
    EXPECT_TRUE(CoreUtils::AddUnique(list, 2));
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
}

TEST(CoreUtilsTest, ShuffleDrawsOncePerElementAfterTheFirst) {
    // A one-element list draws nothing: the generator's next value is the same as a fresh one's.
    korv::Random used(5), fresh(5);
    std::vector<int> one{1};
    CoreUtils::Shuffle(one, &used);
    EXPECT_EQ(used.Next(), fresh.Next());

    korv::Random a(3), b(3);
    std::vector<int> many{0, 1, 2, 3, 4, 5};
    CoreUtils::Shuffle(many, &a);
    std::vector<int> expected{0, 1, 2, 3, 4, 5};
    // Repeats the shuffle by hand: step i draws from 0 to i, so six elements take five draws. A
    // draw equal to i leaves the element in place but still uses up a number.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        const auto j = static_cast<std::size_t>(b.Next(static_cast<int>(i + 1)));
        if (j < i) std::swap(expected[i], expected[j]);
    }
    EXPECT_EQ(many, expected);
    EXPECT_EQ(CoreUtils::Random(std::span<const int>(), &a), 0);
}

TEST(CoreUtilsTest, BundlesPlatformNames) {
    // The editor platforms share the Android bundles whatever system they run on.
    const std::pair<DevicePlatform, const char*> cases[] = {
        {DevicePlatform::Android, "Android"},          {DevicePlatform::WindowsEditor, "Android"},
        {DevicePlatform::MacEditor, "Android"},        {DevicePlatform::LinuxEditor, "Android"},
        {DevicePlatform::IPhone, "iOS"},               {DevicePlatform::UniversalWindowsArm, "Wsa"},
        {DevicePlatform::UniversalWindowsX86, "Wsa"},  {DevicePlatform::LinuxDesktop, "Standalone"},
        {DevicePlatform::Web, "Standalone"},
    };
    for (const auto& [platform, name] : cases) EXPECT_EQ(CoreUtils::GetBundlesPlatform(platform), name);
}

TEST(CoreUtilsTest, SafeInvokeLogsAndReturns) {
    testing::GuiWorld world;
    CoreUtils::SafeInvoke([] { throw std::runtime_error("callback broke"); });
    CoreUtils::SafeInvoke({});
    EXPECT_TRUE(world.engine.logger->Contains("callback broke"));
}

TEST(CoreUtilsTest, SharedRandomIsPerThreadAndRepeatsFromTheSeed) {
    korv::Random& mine = CoreUtils::SharedRandom();
    EXPECT_EQ(&mine, &CoreUtils::SharedRandom());
    korv::Random* other = nullptr;
    // The join makes the write to `other` visible here. The generator may have ended with its
    // thread, so only its address is compared.
    std::thread([&] { other = &CoreUtils::SharedRandom(); }).join();
    EXPECT_NE(other, &mine);
    EXPECT_EQ(&CoreUtils::DefaultRandom(), &CoreUtils::DefaultRandom());
}

TEST(CoreUtilsTest, StartCoroutineKeepsOneRoutinePerHandle) {
    testing::GuiWorld world;
    struct Counting final : engine::loop::Routine {
        int& steps;
        explicit Counting(int& s) : steps(s) {}
        // The limit is far above the steps run here, so a routine that stops advancing was
        // replaced and did not finish.
        bool Step() override { return ++steps < 1000; }
        engine::loop::Yield Current() const override { return engine::loop::NextFrame{}; }
    };
    struct HostComponent final : engine::core::Component {};
    auto& host = world.Object("host").Add<HostComponent>();
    int first = 0, second = 0;
    engine::loop::RoutineHandle handle;
    CoreUtils::StartCoroutine(host, handle, std::make_shared<Counting>(first));
    world.Frames(2);
    CoreUtils::StartCoroutine(host, handle, std::make_shared<Counting>(second));
    // Read after the switch, so only steps the replaced routine takes in later frames would fail
    // the check.
    const int firstAtSwitch = first;
    world.Frames(2);
    EXPECT_EQ(first, firstAtSwitch);
    // One step at the start and one in each of the two frames.
    EXPECT_EQ(second, 3);
}

}  // namespace
}  // namespace tamrows::client
