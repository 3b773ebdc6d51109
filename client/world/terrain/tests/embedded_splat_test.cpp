/*
 * Checks the map arithmetic, sampling, painting, uploading and blending of the terrain's splat
 * maps. The terrain tests add a view over a ground with a chosen number of layers to a
 * TerrainFixture and work on the view's splat directly. Paint channels run base, shadow, grass,
 * then layers, while the stored arrays hold shadow at 0, grass at 1 and the layers from 4, so
 * paint channel 3 lives in `channels[4]`. The two blend tests use a SplatBlendWorld instead, one
 * with a GL device and one without.
 */
#include "client/world/terrain/embedded_splat.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "client/engine_bridge/tests/support/engine_world.h"
#include "client/visuals/content/global_content.h"
#include "client/visuals/rendering/render_sorting.h"
#include "engine/core/log.h"
#include "engine/render/render_target.h"
#include "engine/window/gl_device.h"
#include "engine/window/surfaceless_context.h"
#include "client/world/terrain/tests/support/terrain_fixture.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::client {
namespace {

using testing::TerrainFixture;

TEST(ValueMap2d, SidesIndicesAndResizing) {
    // A side of 1 reads as 2, while 5 stays as it is.
    EXPECT_EQ(ValueMap2d(1, 5).width(), 2);
    EXPECT_EQ(ValueMap2d(1, 5).height(), 5);
    const ValueMap2d map(3, 2);
    // Cells run row by row: 2 + 1 × 3 = 5. A column past the side gives -1 instead of running on
    // into the next row, where (3, 0) would be cell 3.
    EXPECT_EQ(map.GetIndex(2, 1), 5);
    EXPECT_EQ(map.GetIndex(3, 0), -1);
    EXPECT_EQ(map.GetIndex(0, -1), -1);
    // Each coordinate is clamped by itself: (9, -4) becomes (2, 0), which is cell 2.
    EXPECT_EQ(map.GetClampedIndex(9, -4), 2);
    EXPECT_EQ(map.Scaled(2), ValueMap2d(6, 4));
    std::vector<int> cells{1, 2, 3, 4, 5, 6, 7};
    // Cuts the list in place to the map's 3 × 2 cells, so the seventh value goes.
    map.Fix(cells);
    EXPECT_EQ(cells, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Moved by one column: the edge column repeats.
    EXPECT_EQ(ValueMap2d(4, 2).Resize(cells, map, 1, 0), (std::vector<int>{1, 1, 2, 3, 4, 4, 5, 6}));
}

TerrainView& ViewWith(TerrainFixture& fixture, int splatCount) { return fixture.AddView(&fixture.Ground(splatCount)); }

TEST(EmbeddedSplat, SamplesScaleTheBaseAndLayersByWhatTheGrassLeaves) {
    TerrainFixture fixture;
    TerrainView& view = ViewWith(fixture, 2);
    EmbeddedSplat& splat = view.splat;
    ASSERT_EQ(splat.splatCount, 2);
    ASSERT_EQ(splat.channels.size(), 6u);
    // Texel (1, 1) of a map 128 texels wide: index 129.
    const std::size_t at = 1 + 1 * 128;
    // With no grass and no layer painted, the base has the whole texel.
    EXPECT_EQ(splat.SampleChannel(1, 1, 0), 1);
    splat.channels[4].data[at] = 51;
    splat.channels[0].data[at] = 10;
    // Grass is still 0 here, so the base keeps what the layer leaves: 255 - 51 = 204.
    EXPECT_NEAR(splat.SampleChannel(1, 1, 0), 204 / 255.0f, 1e-6f);
    EXPECT_NEAR(splat.SampleChannel(1, 1, 1), 10 / 255.0f, 1e-6f);
    EXPECT_NEAR(splat.SampleChannel(1, 1, 3), 51 / 255.0f, 1e-6f);
    // Grass 255 leaves nothing of the base and the layers; shadow and grass are not scaled.
    splat.channels[1].data[at] = 255;
    for (const std::int32_t channel : {0, 3, 4}) EXPECT_EQ(splat.SampleChannel(1, 1, channel), 0) << channel;
    EXPECT_EQ(splat.SampleChannel(1, 1, 2), 1);
    EXPECT_NEAR(splat.SampleChannel(1, 1, 1), 10 / 255.0f, 1e-6f);
    // Outside the map and for channels past the table: 0.
    EXPECT_EQ(splat.SampleChannel(-1, 0, 0), 0);
    EXPECT_EQ(splat.SampleChannel(128, 0, 0), 0);
    EXPECT_EQ(splat.SampleChannel(1, 1, 9), 0);
    EXPECT_EQ(splat.channelNames(), (std::vector<std::string>{"_Base", "Shadow", "_Grass", "_Splat0", "_Splat1"}));
}

// Each case sets four bytes at one texel, paints one channel and compares the same four bytes, so
// the effect on the channels not painted is checked too.
TEST(EmbeddedSplat, PaintingChannels) {
    struct Case {
        const char* name;
        std::int32_t channel;
        float value, prev;
        std::array<std::uint8_t, 4> before;  // shadow, grass, layer 0, layer 1
        std::array<std::uint8_t, 4> after;
    };
    // In "layer to half" the other layer is scaled by (1 - 0.5) ÷ (1 - 0), 100 to 50. The painted
    // one is 128 ÷ (204 ÷ 255) = 160, which grass 51 brings back to 128 when sampled. In "base"
    // both layers are scaled by (1 - 0.75) ÷ (1 - 0.5) = 0.5.
    const Case cases[] = {
        {"shadow", 1, 0.5f, 0, {0, 0, 0, 0}, {128, 0, 0, 0}},
        {"grass clamps", 2, 2, 0, {0, 0, 0, 0}, {0, 255, 0, 0}},
        // A layer painted to 1 from 0 zeroes the others and takes the grass away.
        {"layer to 1", 3, 1, 0, {0, 100, 0, 200}, {0, 0, 255, 0}},
        // Half from nothing: the other layer keeps half, the grass is scaled out of the stored byte.
        {"layer to half", 4, 0.5f, 0, {0, 51, 100, 0}, {0, 51, 50, 160}},
        // From full: nothing to scale the others by (0), and grass 255 leaves no divisor (255).
        {"layer from full", 3, 0.5f, 1, {0, 255, 0, 90}, {0, 127, 255, 0}},
        // The base only scales the layers.
        {"base", 0, 0.75f, 0.5f, {0, 0, 100, 40}, {0, 0, 50, 20}},
        {"NaN", 1, std::numeric_limits<float>::quiet_NaN(), 0, {9, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps one case's paint out of the next.
        TerrainFixture fixture;
        EmbeddedSplat& splat = ViewWith(fixture, 2).splat;
        const std::size_t at = 1 + 1 * 128;
        // Where shadow, grass, layer 0 and layer 1 sit in `channels`; slots 2 and 3 are neither
        // set nor compared.
        const std::size_t slots[] = {0, 1, 4, 5};
        for (std::size_t k = 0; k < 4; ++k) splat.channels[slots[k]].data[at] = c.before[k];
        splat.SetChannel(1, 1, c.channel, c.value, c.prev);
        for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(splat.channels[slots[k]].data[at], c.after[k]) << k;
    }
}

TEST(EmbeddedSplat, UploadsIntoPowerOfTwoTexturesAndSetsTheDisplaysBlock) {
    TerrainFixture fixture;
    TerrainView& view = fixture.AddView(&fixture.Ground(3));
    EmbeddedSplat& splat = view.splat;
    ASSERT_NE(splat.control(), nullptr);
    EXPECT_EQ(splat.control()->Format(), engine::render::TextureFormat::RG16);
    // Three layers fit a three-byte format; the test with four layers below expects RGBA32.
    EXPECT_EQ(splat.splat()->Format(), engine::render::TextureFormat::RGB24);
    EXPECT_EQ(splat.control()->name, "splat texture");
    // The view's own upload gave up the readable copy, so the byte checks below use a texture of
    // their own.
    EXPECT_FALSE(splat.control()->Readable());
    engine::render::PropertyBlock block;
    view.Get<engine::render::MeshDisplay>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture(RenderSorting::Get().ShaderPropertyMainTex), splat.control());
    EXPECT_EQ(block.GetTexture(RenderSorting::Get().ShaderPropertySplat), splat.splat());

    // A map of 100 × 60 texels goes into a 128 × 64 texture; the texels beyond keep their bytes.
    const ValueMap2d size(100, 60);
    // One byte a texel for each channel: 100 × 60 = 6000.
    std::vector<std::uint8_t> first(6000, 7), second(6000, 9);
    const std::vector<std::uint8_t>* segment[] = {&first, &second};
    std::unique_ptr<engine::render::Texture> texture;
    // The last argument, false, keeps the texture readable for the RawData calls below.
    EmbeddedSplat::GetOrUpdateChannels(size, texture, segment, false);
    ASSERT_EQ(texture->Width(), 128);
    ASSERT_EQ(texture->Height(), 64);
    auto raw = texture->RawData();
    // Marks the first column past the map in channel 0 and, on the next line, the first row past
    // it in channel 1. A texel takes two bytes and a texture row 128 texels.
    raw[(100 + 0 * 128) * 2] = 42;
    raw[(0 + 60 * 128) * 2 + 1] = 43;
    // The map's last texel: index 5999 in the source, whose rows are 100 long, but 99 + 59 × 128 =
    // 7651 in the texture.
    first[99 + 59 * 100] = 1;
    const engine::render::Texture* kept = texture.get();
    EmbeddedSplat::GetOrUpdateChannels(size, texture, segment, false);
    // The same object is updated, so a pointer already given to a display stays valid.
    EXPECT_EQ(texture.get(), kept);
    raw = texture->RawData();
    EXPECT_EQ(raw[(99 + 59 * 128) * 2], 1);
    EXPECT_EQ(raw[(99 + 59 * 128) * 2 + 1], 9);
    EXPECT_EQ(raw[(100 + 0 * 128) * 2], 42);
    EXPECT_EQ(raw[(0 + 60 * 128) * 2 + 1], 43);

    // The format matches and 64 rows would hold the map's 60, but a width of 64 cannot hold a row
    // of 100.
    engine::render::Texture small("small", 64, 64, engine::render::TextureFormat::RG16);
    EXPECT_THROW(EmbeddedSplat::ChannelsToTexture(size, small, segment, false), korv::NotSupportedException);
}

TEST(EmbeddedSplat, AMapWithoutLayersHasNoLayerTexture) {
    TerrainFixture fixture;
    TerrainView& view = ViewWith(fixture, 0);
    EXPECT_EQ(view.splat.splat(), nullptr);
    engine::render::PropertyBlock block;
    view.Get<engine::render::MeshDisplay>()->GetPropertyBlock(block);
    // The layer property is absent from the block, not present with a null texture, while the main
    // texture is set as usual.
    EXPECT_FALSE(block.Has(RenderSorting::Get().ShaderPropertySplat));
    EXPECT_NE(block.GetTexture(RenderSorting::Get().ShaderPropertyMainTex), nullptr);
    EXPECT_EQ(view.splat.SampleChannel(0, 0, 0), 1);
}

TEST(EmbeddedSplat, ScenesMayHoldAnyMap) {
    {
        // A short channel list is grown; a layer count above 4 counts as 4.
        TerrainFixture fixture;
        // The callback edits the view as a scene might have stored it: one channel with 3 bytes
        // where 128 × 128 are needed.
        TerrainView& added = fixture.AddView(&fixture.Ground(9), [](TerrainView& view) {
            view.splat.channels.resize(1);
            view.splat.channels[0].data = {1, 2, 3};
        });
        EXPECT_EQ(added.splat.splatCount, 4);
        // Four slots before the layers plus the 4 layers that count; the bytes already stored
        // survive the growth.
        ASSERT_EQ(added.splat.channels.size(), 8u);
        EXPECT_EQ(added.splat.channels[7].data.size(), 128u * 128u);
        EXPECT_EQ(added.splat.channels[0].data[2], 3);
        EXPECT_EQ(added.splat.splat()->Format(), engine::render::TextureFormat::RGBA32);
    }
    {
        // A side above 4,096 texels is refused with the owner's path.
        TerrainFixture fixture;
        // Writes the width field directly to get a side past the limit.
        TerrainView& added = fixture.AddView(nullptr, [](TerrainView& view) { view.splat.size._width = 5000; });
        EXPECT_TRUE(added.splat.refused());
        ASSERT_EQ(fixture.errors.size(), 1u);
        EXPECT_NE(fixture.errors[0].find("Scene/Terrain"), std::string::npos) << fixture.errors[0];
        EXPECT_EQ(added.splat.control(), nullptr);
        // Painting a refused map is dropped, so the full shadow written here reads back as 0.
        added.splat.SetChannel(1, 1, 1, 1, 0);
        EXPECT_EQ(added.splat.SampleChannel(1, 1, 1), 0);
    }
}

TEST(EmbeddedSplat, WorldPointsMapToTexelsInTheOwnersSpace) {
    TerrainFixture fixture;
    fixture.viewObject.localPosition = {10, 0, 0};
    TerrainView& view = ViewWith(fixture, 0);
    engine::math::Vector2 at{};
    EXPECT_TRUE(view.splat.WorldPosToSplatPos({12, 1, 3}, at));
    // The local point is (2, 1, 3): x is 2 × 4 = 8 and y is (1 + 3) × 4 = 16, so the height is
    // added to z before scaling.
    EXPECT_EQ(at, (engine::math::Vector2{8, 16}));
    // The far edge is on the map.
    EXPECT_TRUE(view.splat.WorldPosToSplatPos({42, 0, 32}, at));
    // World x 9 is local x -1, before the map's first column.
    EXPECT_FALSE(view.splat.WorldPosToSplatPos({9, 0, 0}, at));
    // 0.125 × 4 = 0.5 and 0.375 × 4 = 1.5; halves go to the even neighbour, giving 0 and 2.
    EXPECT_EQ(EmbeddedSplat::GetPositionRounded({0.125f, 0, 0.375f}), (engine::math::Vector2Int{0, 2}));
    // 128 texels at 4 a unit make a side of 32.
    EXPECT_EQ(view.splat.rect(), (engine::math::Rect{0, 0, 32, 32}));
}

// A world that draws with `device` (null: the headless one) and a global content whose blit
// material blends premultiplied, as the content's blit shader does.
class SplatBlendWorld {
public:
    explicit SplatBlendWorld(engine::host::RenderDevice* device) : engine(engine::assets::BundleContents{}, Options(device)) {
        shader.name = "Hidden/Blit";
        shader.passes.push_back(engine::render::ShaderPass{"SRPDefaultUnlit", {}, engine::render::BlendMode::Premultiplied});
        auto content = std::make_shared<GlobalContent>();
        // The material is built on the address of the `shader` member, so that member must outlive
        // the installed content.
        content->BlitMaterial = std::make_shared<engine::render::Material>(&shader, "blit");
        GlobalContent::Install(content);
    }
    // The content is global: clearing it keeps later tests from finding a material whose shader
    // went with this world.
    ~SplatBlendWorld() { GlobalContent::Install(nullptr); }

    static engine::host::HostOptions Options(engine::host::RenderDevice* device) {
        engine::host::HostOptions options;
        options.device = device;
        return options;
    }

    // Declared before `engine`, so it is constructed first and destroyed last.
    engine::render::Shader shader;
    testing::EngineWorld engine;
};

// A row of texels of the format, applied and kept readable, clamped like a splat texture.
std::unique_ptr<engine::render::Texture> SplatRow(const char* name, engine::render::TextureFormat format,
                                                 const std::vector<engine::math::Color32>& texels) {
    auto texture = std::make_unique<engine::render::Texture>(name, static_cast<int>(texels.size()), 1, format);
    texture->wrap = engine::render::TextureWrap::Clamp;
    texture->SetColors(texels);
    texture->Apply(false);
    return texture;
}

TEST(EmbeddedSplat, LerpTextureMovesEachTexelTowardTheTargetByTheAmount) {
    const std::string missing = engine::window::SurfacelessContext::Unavailable();
    // A machine that cannot open a surfaceless context skips the test instead of failing it.
    if (!missing.empty()) GTEST_SKIP() << "no surfaceless GL: " << missing;
    engine::window::SurfacelessContext context;
    engine::window::GlDevice device(context);
    // Declared after the context and the device it draws with, so it is destroyed before them.
    SplatBlendWorld world(&device);
    using engine::render::TextureFormat;
    struct Case {
        const char* name;
        TextureFormat format;
        float amount;
        int channels;
    };
    // RG16 stores two channels, so two are compared; for RGBA32 the three colours are compared,
    // alpha being 255 on both sides. Amounts 0 and 1 are the ends, where the result must match the
    // source or the target.
    const Case cases[] = {
        {"control texture, none of the target", TextureFormat::RG16, 0.0f, 2},
        {"control texture, a quarter", TextureFormat::RG16, 0.25f, 2},
        {"layers' texture, a half", TextureFormat::RGBA32, 0.5f, 3},
        {"layers' texture, all of the target", TextureFormat::RGBA32, 1.0f, 3},
    };
    const std::vector<engine::math::Color32> from{{0, 0, 0, 255}, {255, 255, 255, 255}, {200, 40, 100, 255}, {12, 250, 128, 255}};
    const std::vector<engine::math::Color32> to{{255, 128, 64, 255}, {0, 0, 0, 255}, {100, 240, 100, 255}, {250, 10, 0, 255}};
    for (const Case& c : cases) {
        // The blend writes into its first argument, so each case starts from a fresh copy of
        // `from`.
        auto blended = SplatRow("fromAndTo", c.format, from);
        const auto target = SplatRow("lerpTarget", c.format, to);
        const std::uint64_t applied = blended->AppliedVersion();
        EmbeddedSplat::LerpTexture(*blended, *target, c.amount);
        // A higher version shows that the result was applied to the texture.
        EXPECT_GT(blended->AppliedVersion(), applied) << c.name;
        // A target left bound would catch whatever is drawn next.
        EXPECT_EQ(engine::render::RenderTarget::Current(), nullptr) << c.name;
        const std::vector<engine::math::Color32> texels = blended->Colors();
        for (std::size_t i = 0; i < from.size(); ++i) {
            const std::uint8_t f[3] = {from[i].r, from[i].g, from[i].b}, t[3] = {to[i].r, to[i].g, to[i].b};
            const std::uint8_t got[3] = {texels[i].r, texels[i].g, texels[i].b};
            for (int channel = 0; channel < c.channels; ++channel) {
                // Texel 0 at a quarter: red is 0 + 0.25 × 255 = 63.75, so 63 and 64 both pass.
                // Texel 1 goes down, 255 - 63.75 = 191.25; the bytes widen to int, so the negative
                // difference is kept.
                EXPECT_NEAR(got[channel], f[channel] + c.amount * (t[channel] - f[channel]), 1.0)
                    << c.name << ": texel " << i << " channel " << channel;
            }
        }
    }
}

TEST(EmbeddedSplat, LerpTextureThatCannotDrawReleasesItsTargetAndChangesNothing) {
    SplatBlendWorld world(nullptr);
    const std::vector<engine::math::Color32> texels{{10, 20, 30, 255}, {40, 50, 60, 255}};
    auto blended = SplatRow("fromAndTo", engine::render::TextureFormat::RGBA32, texels);
    const auto target = SplatRow("lerpTarget", engine::render::TextureFormat::RGBA32, {{0, 0, 0, 255}, {0, 0, 0, 255}});
    EXPECT_THROW(EmbeddedSplat::LerpTexture(*blended, *target, 0.5f), engine::render::RenderError);  // no GL here
    EXPECT_EQ(engine::render::RenderTarget::Current(), nullptr);
    // Puts a target of the row's own size, 2 × 1, back among the temporary ones. If the failing
    // blend kept the one it took, the request after it would get a different object.
    engine::render::RenderTarget& free = engine::render::RenderTarget::Temporary(2, 1);
    engine::render::RenderTarget::Release(free);
    EXPECT_THROW(EmbeddedSplat::LerpTexture(*blended, *target, 0.5f), engine::render::RenderError);
    engine::render::RenderTarget& again = engine::render::RenderTarget::Temporary(2, 1);
    EXPECT_EQ(&again, &free) << "the failed blend gave its target back";
    engine::render::RenderTarget::Release(again);
    // Compared before the next step, which gives up the readable copy.
    EXPECT_EQ(blended->Colors(), texels);

    // The second argument drops the readable copy, which brings the blend to its other failure.
    blended->Apply(false, true);
    EXPECT_THROW(EmbeddedSplat::LerpTexture(*blended, *target, 0.5f), engine::render::RenderError);  // not readable
    // Without a blit material the blend returns with a warning, where the calls above threw. The
    // world's destructor clears this content too.
    GlobalContent::Install(std::make_shared<GlobalContent>());
    std::vector<std::string> warnings;
    // Listening starts just before the blend, so `warnings` holds nothing from the earlier calls
    // and the count of 1 below is the blend's own.
    const auto listening = engine::core::Log::Listen([&](engine::core::LogType, const std::string& text, const std::string&) {
        warnings.push_back(text);
    });
    // A new texture, since `blended` can no longer be read back for the comparison.
    auto unchanged = SplatRow("fromAndTo", engine::render::TextureFormat::RGBA32, texels);
    EmbeddedSplat::LerpTexture(*unchanged, *target, 0.5f);
    EXPECT_EQ(unchanged->Colors(), texels);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "[EmbeddedSplat] No blit material in the global content: texture 'fromAndTo' is not blended");
}

}  // namespace
}  // namespace tamrows::client
