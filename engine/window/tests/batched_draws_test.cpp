#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/host/test_world.h"
#include "engine/render/display.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/window/gl_device.h"
#include "engine/window/tests/support/window_fixture.h"

namespace engine::window {
namespace {

using math::Color32;
using testing::ExpectNear;

class BatchedDrawsTest : public testing::WindowFixture {};

// A 4 × 4 texture of one colour.
struct Sheet {
    render::Texture texture;
    render::Sprite sprite;
    Sheet(const char* name, Color32 texel) : texture(name, 4, 4) {
        texture.SetColors(std::vector<Color32>(16, texel));
        texture.Apply(false);
        sprite.texture = &texture;
        sprite.texelRect = {0, 0, 4, 4};
        sprite.pixelsPerUnit = 2;  // 2 units wide
    }
};

// Six sprite displays of two textures, each over the last drawn (sorting orders 0 to 5) and
// overlapping it by 3.84 pixels, in the order A A B A B B, the last B tinted: the runs that can
// share a draw are AA, B, A and BB (a tint is no change of look).
TEST_F(BatchedDrawsTest, OverlappingSpritesOfTwoTexturesDrawInPaintersOrderOneDrawPerRunAsEachOnItsOwn) {
    host::testing::World world(HostOptions());
    host::Host& host = world.host();
    MainCamera(host, {0, 0, 0, 1});  // 4.8 pixels a unit

    const Sheet a("a", {255, 64, 0, 255}), b("b", {0, 64, 255, 255});
    const struct {
        const Sheet* sheet;
        math::Color tint;
        Color32 shows;
    } sprites[] = {
        {&a, {1, 1, 1, 1}, {255, 64, 0, 255}},
        {&a, {1, 1, 1, 1}, {255, 64, 0, 255}},
        {&b, {1, 1, 1, 1}, {0, 64, 255, 255}},
        {&a, {1, 1, 1, 1}, {255, 64, 0, 255}},
        {&b, {1, 1, 1, 1}, {0, 64, 255, 255}},
        {&b, {1, 0.5f, 0.5f, 1}, {0, 32, 128, 255}},
    };
    constexpr float kFirst = -3.5f, kStep = 1.2f;
    for (int i = 0; i < 6; ++i) {
        core::SceneObject& object = host.Table().Create("Sprite " + std::to_string(i));
        object.localPosition = {kFirst + kStep * static_cast<float>(i), 0, 0};
        render::SpriteDisplay& display = object.Add<render::SpriteDisplay>();
        display.sprite = &sprites[i].sheet->sprite;
        display.color = sprites[i].tint;
        display.sortingOrder = i;
    }

    const auto frame = [&](bool batched, std::uint64_t& draws) {
        device->BatchDraws(batched);
        const std::uint64_t before = device->MeshDrawsSent();
        host.Step();
        draws = device->MeshDrawsSent() - before;
        return Screenshot();
    };
    std::uint64_t eachDraws = 0, batchedDraws = 0;
    host.Step();
    const auto each = frame(false, eachDraws);
    const auto batched = frame(true, batchedDraws);
    EXPECT_EQ(eachDraws, 6u);
    EXPECT_EQ(batchedDraws, 4u) << "AA, B, A and BB";
    EXPECT_EQ(batched.rgba, each.rgba) << "a run shows what its draws show one by one";

    const auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return Color32{batched.rgba[i], batched.rgba[i + 1], batched.rgba[i + 2], batched.rgba[i + 3]};
    };
    // Three pixels left of each centre: over the one before, where the later one must show.
    for (int i = 0; i < 6; ++i) {
        const float centre = 32 + 4.8f * (kFirst + kStep * static_cast<float>(i));
        ExpectNear(at(static_cast<int>(centre - 3), 24), sprites[i].shows, "sprite " + std::to_string(i) + " over the one before");
    }
    ExpectNear(at(52, 24), {0, 0, 0, 255}, "right of the last, cleared");
}

}  // namespace
}  // namespace engine::window
