/*
 * Checks where an icon's foreground lands on its background: first as rectangle arithmetic, then
 * on the texels of a composed icon, which needs GL and is skipped without it. The last test covers
 * a world that cannot draw, where ComposeIcon hands back the foreground sprite and logs that it
 * did not compose.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/characters_base/body/icon_composer.h"
#include "client/characters_base/body/tests/support/body_world.h"

namespace tamrows::client {
namespace {

using engine::math::Color32;
using engine::math::Rect;

TEST(IconComposer, FitRectKeepsTheSpritesAspectCentredInTheTarget) {
    struct Case {
        const char* name;
        engine::math::Vector2 sprite;
        Rect target;
        Rect expected;
    };
    // The smaller of the two scales wins and the slack is halved. For 10 by 20 into 128 by 128
    // that is 6.4, giving 64 by 128 at x = (128 - 64) / 2 = 32. For 40 by 10 into the square of 64
    // at (32, 32) it is 1.6, giving 64 by 16 at y = 32 + (64 - 16) / 2 = 56.
    const Case cases[] = {
        {"square into square", {10, 10}, {0, 0, 128, 128}, {0, 0, 128, 128}},
        {"tall: narrowed and centred", {10, 20}, {0, 0, 128, 128}, {32, 0, 64, 128}},
        {"wide: lowered and centred", {40, 10}, {32, 32, 64, 64}, {32, 56, 64, 16}},
    };
    for (const Case& c : cases) {
        const Rect r = IconComposer::FitRect(c.sprite, c.target);
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.name;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.name;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.name;
    }
}

TEST(IconComposer, AtScaleHalfTheForegroundFillsTheCentredSquareOfSide64) {
    testing::BodyWorld world(true);
    if (!world.pixelsMissing.empty()) GTEST_SKIP() << "no surfaceless GL: " << world.pixelsMissing;
    // The sprites below hold plain pointers to these textures, so both must outlive the Compose
    // call.
    const auto red = testing::SolidTexture("red", 8, 8, {255, 0, 0, 255});
    const auto green = testing::SolidTexture("green", 4, 4, {0, 255, 0, 255});
    engine::render::Sprite background{red.get(), {0, 0, 8, 8}};
    engine::render::Sprite foreground{green.get(), {0, 0, 4, 4}};
    const auto icon = IconComposer::Compose(&background, &foreground, 0.5f);
    ASSERT_NE(icon, nullptr);
    // The lookup below assumes rows of 128 texels, so another width has to stop the test here.
    ASSERT_EQ(icon->texture->Width(), 128);
    const std::vector<Color32> texels = icon->texture->Colors();
    const auto at = [&](int x, int y) { return texels[static_cast<std::size_t>(y * 128 + x)]; };
    struct Case {
        int x, y;
        bool green;
    };
    // Half of 128 is 64, centred from 32 up to and including 95. The probes sit on both sides of
    // those edges: 32 and 95 are green, 31 and 96 are not.
    for (const Case c : {Case{32, 32, true}, Case{95, 95, true}, Case{64, 64, true}, Case{31, 64, false}, Case{96, 64, false},
                         Case{64, 31, false}, Case{64, 96, false}, Case{0, 0, false}}) {
        const Color32 texel = at(c.x, c.y);
        EXPECT_EQ(texel.g == 255 && texel.r == 0, c.green) << c.x << ", " << c.y;
        // Opaque inside and outside the square alike.
        EXPECT_EQ(texel.a, 255) << c.x << ", " << c.y;
    }
}

TEST(IconComposer, WhereNothingCanBeDrawnTheIconIsItsForeground) {
    testing::BodyWorld world;
    const auto green = testing::SolidTexture("green", 4, 4, {0, 255, 0, 255});
    auto foreground = std::make_shared<engine::render::Sprite>(engine::render::Sprite{green.get(), {0, 0, 4, 4}});
    // The cast only changes the pointer's type; both pointers share ownership of the one sprite,
    // and the result is compared by address.
    auto shared = std::reinterpret_pointer_cast<Sprite>(foreground);
    IconComposer composer;
    EXPECT_EQ(composer.ComposeIcon(shared, shared, 0.5f), shared);
    EXPECT_TRUE(world.Logged("[IconComposer] Icons are not composed here"));
}

}  // namespace
}  // namespace tamrows::client
