/*
 * Exercises rendering into textures without a real graphics device: the pool of temporary targets,
 * the projection stack, immediate texture draws, read-back, mipmap averaging and command lists.
 * Tests that look at draws either step a host world and read what its headless device recorded, or
 * catch the drawn mesh in a small device of their own. The current target and the projection stack
 * are reached through static calls and outlive a single statement, so a test that changes them
 * puts them back before it ends. Refusals are checked by the text of the RenderError, since that
 * text must name the object at fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/render_device.h"
#include "engine/host/test_world.h"
#include "engine/render/command_list.h"
#include "engine/render/pipeline.h"
#include "engine/render/projection.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace engine::render {
namespace {

using math::Color32;

// What the headless device was given since the frame began.
const std::vector<host::RecordedDraw>& Recorded(host::Host& host) {
    // The cast is to a reference, so a host with another kind of device throws std::bad_cast here
    // instead of looking like a frame without draws.
    return dynamic_cast<host::NullRenderDevice&>(host.GraphicsDevice()).Draws();
}

template <class F>
std::string ErrorOf(F&& f) {
    // Only RenderError is turned into text. Any other exception passes through and fails the test
    // that called.
    try {
        f();
    } catch (const RenderError& error) {
        return error.what();
    }
    // An empty result means nothing was thrown. Searching it for a message gives npos, so the
    // callers' EXPECT_NE checks fail as they should.
    return "";
}

TEST(TemporaryTargetTest, TemporariesAreReusedBySizeFormatAndDepthAndASecondReleaseIsAnError) {
    RenderTarget& a = RenderTarget::Temporary(64, 32, 0, TargetFormat::RGBA32);
    EXPECT_TRUE(RenderTarget::InUse(a));
    // While it is taken another request of the same kind gets another target.
    RenderTarget& b = RenderTarget::Temporary(64, 32, 0, TargetFormat::RGBA32);
    EXPECT_NE(&a, &b);
    // Making the target current before its release shows that Release also clears Current(), so
    // later draws can't go into a target that has returned to the pool.
    RenderTarget::SetCurrent(&a);
    RenderTarget::Release(a);
    EXPECT_EQ(RenderTarget::Current(), nullptr);
    EXPECT_FALSE(RenderTarget::InUse(a));
    struct Case {
        int width, height, depth;
        TargetFormat format;
        bool reused;
    };
    // Target a is free again while b is still taken, so only a can be handed out for the first
    // row. The other rows differ from it in one respect each: sides swapped, depth bits, or
    // format.
    const Case cases[] = {
        {64, 32, 0, TargetFormat::RGBA32, true},
        {32, 64, 0, TargetFormat::RGBA32, false},
        {64, 32, 16, TargetFormat::RGBA32, false},
        {64, 32, 0, TargetFormat::R8, false},
    };
    for (const Case& c : cases) {
        RenderTarget& t = RenderTarget::Temporary(c.width, c.height, c.depth, c.format);
        EXPECT_EQ(&t == &a, c.reused) << c.width << " x " << c.height << " depth " << c.depth;
        EXPECT_EQ(t.PixelWidth(), c.width);
        EXPECT_EQ(t.DepthBits(), c.depth);
        // Released within the loop so that a is free again for the next row. Otherwise a row could
        // get a different target merely because a was taken.
        RenderTarget::Release(t);
    }
    RenderTarget::Release(b);
    // The name is read after the first release, so a released target has to stay alive in the
    // pool.
    EXPECT_NE(ErrorOf([&] { RenderTarget::Release(b); }).find("'" + b.name + "' was released already"), std::string::npos);
    RenderTarget own("portrait target", 8, 8, 16);
    // A target built directly was never handed out by Temporary, so Release refuses it by name.
    EXPECT_NE(ErrorOf([&] { RenderTarget::Release(own); }).find("portrait target"), std::string::npos);
    EXPECT_NE(ErrorOf([] { RenderTarget::Temporary(9000, 4); }).find("outside 1 to 8192"), std::string::npos);
}

TEST(ProjectionTest, ThePixelProjectionPutsYZeroAtTheTopAndTheStackGivesTheKeptOneBack) {
    Projection::Push();
    Projection::LoadPixel(64, 32);
    const math::Matrix4x4 pixel = Projection::Current();
    struct Case {
        math::Vector3 pixel, clip;
    };
    // For 64 x 32 pixels, x maps to 2x/64 - 1 and y to 1 - 2y/32. Pixel (32, 8) therefore lands on
    // (0, 0.5), a quarter of the way down from the top.
    const Case cases[] = {{{0, 0, 0}, {-1, 1, 0}}, {{64, 32, 0}, {1, -1, 0}}, {{32, 8, 0}, {0, 0.5f, 0}}};
    for (const Case& c : cases) {
        const math::Vector3 mapped = pixel.MapPoint(c.pixel);
        EXPECT_NEAR(mapped.x, c.clip.x, 1e-6f);
        EXPECT_NEAR(mapped.y, c.clip.y, 1e-6f);
    }
    Projection::Pop();
    // The matrix kept by Push was the identity, which holds only if no earlier test left a
    // projection loaded. The same goes for the next check, where one more Pop must find the stack
    // empty.
    EXPECT_EQ(Projection::Current(), math::Matrix4x4::Identity());
    EXPECT_NE(ErrorOf([] { Projection::Pop(); }).find("no projection was pushed"), std::string::npos);
}

TEST(TextureDrawTest, ADrawOfATextureGoesAtOnceIntoTheCurrentTargetUnderThePixelProjection) {
    host::testing::World world;
    host::Host& host = world.host();
    host.Step();
    RenderTarget& target = RenderTarget::Temporary(64, 32);
    RenderTarget::SetCurrent(&target);
    Projection::Push();
    Projection::LoadPixel(64, 32);
    const Texture red("red", 4, 4);
    // No command list is executed by the test, yet the records are read straight afterwards, so
    // the call itself has to submit the draw.
    Draw::TexturePixels({0, 0, 32, 16}, red, {0, 0, 1, 1}, {}, {1, 1, 1, 0.5f}, nullptr);
    std::vector<std::string> kinds;
    // Points into the device's own list of records, so it is good only until something else is
    // recorded.
    const host::RecordedDraw* draw = nullptr;
    for (const host::RecordedDraw& d : Recorded(host)) {
        // The target's name is joined to its entry so that a draw sent to the wrong target fails
        // the comparison, not just a missing one.
        kinds.push_back(d.kind + (d.kind == "target" ? " " + d.target : std::string()));
        if (d.kind == "draw") draw = &d;
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"list", "target " + target.name, "viewProjection", "draw"}));
    // ASSERT stops the test here because the lines below dereference the pointer.
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(draw->Property("_MainTex"), nullptr);
    EXPECT_EQ(draw->Property("_MainTex")->texture, "red");
    EXPECT_EQ(draw->shader, "Sprites/Default");
    Projection::Pop();
    RenderTarget::SetCurrent(nullptr);
    RenderTarget::Release(target);
}

// A device that keeps the corners and texture coordinates of the last mesh a list drew.
struct QuadCatcher final : Device {
    std::vector<math::Vector3> corners;
    std::vector<math::Vector4> uv;
    std::vector<std::uint32_t> indices;
    std::vector<math::Color32> colors;
    void Execute(const CommandList& list, const view::Camera*) override {
        // Each mesh draw overwrites the one before. The arrays are copied because the test reads
        // them after the draw call has returned, when the list and its mesh may be gone.
        for (const CommandList::Command& command : list.Commands()) {
            if (const auto* draw = std::get_if<CommandList::DrawMeshCommand>(&command)) {
                corners = draw->mesh->Positions();
                uv = draw->mesh->Uv(0);
                indices = draw->mesh->Indices(0);
                colors = draw->mesh->Colors();
            }
        }
    }
    void Draw(const DrawCall&) override {}
    void DrawUi(const UiDrawCall&) override {}
};

TEST(TextureDrawTest, TheQuadShowsTheTextureUprightAndBordersKeepTheirTexels) {
    QuadCatcher device;
    // Draws made while this object exists reach the catcher, so it has to be built before the
    // first TexturePixels call.
    Rendering rendering(device);
    const Texture frame("frame", 20, 10);
    // The corner of the rect nearest `p` and its texture coordinate.
    const auto uvAt = [&](math::Vector3 p) {
        for (std::size_t i = 0; i < device.corners.size(); ++i) {
            // Positions are compared exactly, which works because the expected corners are whole
            // numbers of pixels.
            if (device.corners[i] == p) return math::Vector2{device.uv[i].x, device.uv[i].y};
        }
        ADD_FAILURE() << "no corner at " << p.x << ", " << p.y;
        return math::Vector2{};
    };
    Draw::TexturePixels({0, 10, 40, 20}, frame, {0, 0, 1, 1}, {}, {1, 1, 1, 0.5f}, nullptr);
    EXPECT_EQ(device.indices.size(), 6u);
    // The top of the rect (y = 10 under a pixel projection) shows the texture's top row.
    EXPECT_EQ(uvAt({0, 10, 0}), (math::Vector2{0, 1}));
    EXPECT_EQ(uvAt({40, 30, 0}), (math::Vector2{1, 0}));
    // Colours become bytes by rounding: 0.5 x 255 = 127.5 gives 128.
    EXPECT_EQ(device.colors.front(), (math::Color32{255, 255, 255, 128}));
    // Borders of 2, 4, 1 and 3 texels: nine cells whose edges keep those texels.
    Draw::TexturePixels({0, 10, 40, 20}, frame, {0, 0, 1, 1}, {2, 4, 1, 3}, {1, 1, 1, 1}, nullptr);
    // Nine cells of two triangles each make 9 x 6 = 54 indices.
    EXPECT_EQ(device.indices.size(), 54u);
    // The borders are given as left, right, top, bottom. On the 20 x 10 texture the left 2 texels
    // end at u = 2/20 = 0.1 and the top 1 at v = 1 - 1/10 = 0.9.
    EXPECT_EQ(uvAt({2, 11, 0}), (math::Vector2{0.1f, 0.9f}));
    // The right border of 4 starts at x = 40 - 4 = 36 with u = 16/20 = 0.8, and the bottom border
    // of 3 at y = 30 - 3 = 27 with v = 3/10 = 0.3.
    EXPECT_EQ(uvAt({36, 27, 0}), (math::Vector2{0.8f, 0.3f}));
}

TEST(ReadBackTest, WithoutAGlContextReadBackFailsWithOneClearMessageAndBadRectsAreRefusedNamingTheTexture) {
    host::testing::World world;
    host::Host& host = world.host();
    host.Step();
    Texture body("body builder texture", 64, 32, TextureFormat::RGB24, true);
    EXPECT_NE(ErrorOf([&] { body.ReadBack({0, 0, 64, 32}, 0, 0); }).find("no render target is current"), std::string::npos);
    RenderTarget& target = RenderTarget::Temporary(64, 32);
    RenderTarget::SetCurrent(&target);
    // Rect and destination both fit here, so the absent GL device is the one reason left to fail.
    const std::string noGl = ErrorOf([&] { body.ReadBack({0, 0, 64, 32}, 0, 0); });
    EXPECT_NE(noGl.find("body builder texture"), std::string::npos) << noGl;
    EXPECT_NE(noGl.find("needs a GL device"), std::string::npos) << noGl;
    struct Case {
        math::RectInt rect;
        int x, y;
        const char* says;
    };
    // These expect the message about the rect although there is no GL device either, so the bounds
    // must be checked first. The third rect ends at row 30 + 8 = 38 of 32; the fourth fits the
    // target but would end at column 60 + 8 = 68 of 64 in the texture.
    const Case cases[] = {
        {{0, 0, 65, 32}, 0, 0, "leaves render target"},
        {{-1, 0, 8, 8}, 0, 0, "leaves render target"},
        {{0, 30, 8, 8}, 0, 0, "leaves render target"},
        {{0, 0, 8, 8}, 60, 0, "leave its 64 x 32 texels"},
        {{0, 0, 8, 8}, 0, -1, "leave its 64 x 32 texels"},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf([&] { body.ReadBack(c.rect, c.x, c.y); });
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("body builder texture"), std::string::npos) << error;
    }
    RenderTarget::SetCurrent(nullptr);
    RenderTarget::Release(target);
}

TEST(MipColorsTest, EachLevelAveragesTheTwoByTwoTexelsAboveIt) {
    Texture texture("placeholder", 4, 2, TextureFormat::RGBA32, true);
    // Rows from the bottom: a red left half and a half-transparent blue right half.
    const Color32 r{255, 0, 0, 255}, b{0, 0, 255, 128};
    const std::vector<Color32> texels{r, r, b, b, r, r, b, b};
    texture.SetColors(texels);
    // The levels are 4 x 2, 2 x 1 and 1 x 1. ASSERT guards the calls below, which ask for levels 1
    // and 2.
    ASSERT_EQ(texture.MipmapCount(), 3);
    EXPECT_EQ(texture.MipColors(0), texels);
    EXPECT_EQ(texture.MipColors(1), (std::vector<Color32>{r, b}));
    // Level 1 is one texel high, so only two texels are left to average. Halves round up: (255 +
    // 0) / 2 = 127.5 gives 128, and alpha (255 + 128) / 2 = 191.5 gives 192.
    EXPECT_EQ(texture.MipColors(2), (std::vector<Color32>{{128, 0, 128, 192}}));
    EXPECT_NE(ErrorOf([&] { texture.MipColors(3); }).find("no mipmap level 3"), std::string::npos);
}

TEST(CommandListTest, ScissorScaledCopiesMipsAndCopiesOfAllLevelsAreRecordedAndMismatchesRefused) {
    host::testing::World world;
    host::Host& host = world.host();
    host.Step();
    RenderTarget portrait("drawRenderTexture", 128, 128, 16, TargetFormat::RGBA32);
    // GenerateMips refuses a target without mipmaps, as the check on 'composer target' shows, so
    // this is set before anything is recorded.
    portrait.mipmaps = true;
    portrait.autoGenerateMips = false;
    const Texture icon("avatar-icon", 128, 128, TextureFormat::RGBA32, true);
    const Texture sprite("base sprite", 256, 128);
    CommandList list("placeholder");
    list.SetTarget(&portrait);
    list.SetScissor(math::Rect{16, 0, 96, 128});
    list.Blit(sprite, &portrait, {0.5f, 1}, {0.25f, 0});
    list.SetScissor(std::nullopt);
    list.GenerateMips(portrait);
    list.CopyAllLevels(portrait, icon);
    Graphics::Execute(list);
    std::vector<std::string> lines;
    for (const host::RecordedDraw& d : Recorded(host)) {
        std::string line = d.kind;
        // A scissor record uses clearColor to tell whether a rect is set; without it the scissor
        // is off. Blit records use the rect for other values: x holds the offset and width the
        // scale.
        if (d.kind == "scissor") line += d.clearColor ? " " + std::to_string(static_cast<int>(d.rect.x)) + "," + std::to_string(static_cast<int>(d.rect.width)) : " off";
        if (d.kind == "blit") line += " " + d.name + " scale " + std::to_string(d.rect.width) + " offset " + std::to_string(d.rect.x);
        if (d.kind == "mips") line += " " + d.target;
        if (d.kind == "copy") line += " " + d.name + " > " + d.texture;
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"list", "target", "scissor 16,96", "blit base sprite scale 0.500000 offset 0.250000",
                                               "scissor off", "mips drawRenderTexture", "copy drawRenderTexture > avatar-icon"}));
    host::FrameRecord record;
    record.draws = Recorded(host);
    const std::string json = record.ToJson();
    // The parts are matched as plain text, so member order and the number format count: 16 is
    // written 1.6E1 and 128 is 1.28E2. A scissor that is off is written as a null rect.
    for (const char* part : {"{\"kind\":\"scissor\",\"rect\":[1.6E1,0E0,9.6E1,1.28E2]}", "{\"kind\":\"scissor\",\"rect\":null}",
                             "\"offset\":[2.5E-1,0E0],\"scale\":[5E-1,1E0]", "{\"kind\":\"mips\",\"target\":\"drawRenderTexture\"}",
                             "{\"kind\":\"copy\",\"source\":\"drawRenderTexture\",\"texture\":\"avatar-icon\"}"}) {
        EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
    }

    RenderTarget plain("composer target", 128, 128, 0);
    const Texture small("small", 64, 64, TextureFormat::RGBA32, true);
    // The refusals come while recording, before the list is executed, so the error points at the
    // call that made the mistake.
    EXPECT_NE(ErrorOf([&] { list.GenerateMips(plain); }).find("'composer target' has no mipmaps"), std::string::npos);
    EXPECT_NE(ErrorOf([&] { list.CopyAllLevels(portrait, small); }).find("does not match texture 'small'"), std::string::npos);
    // Sizes agree here, but the target has 1 level while a 128 x 128 texture with mipmaps has 8
    // (128 down to 1), so the copy is refused for its level count.
    EXPECT_NE(ErrorOf([&] { list.CopyAllLevels(plain, icon); }).find("1 levels"), std::string::npos);
}

}  // namespace
}  // namespace engine::render
