/*
 * Checks the resources that drawing uses: textures and their PNG form, shaders, materials, meshes,
 * atlases, sorting layers and the decoding of assets. Most tests build a small object, change it
 * and read it back, with values chosen so that a swapped channel, a wrong stride or an off-by-one
 * changes the result. A recurring rule is that a texture or mesh handed over as not readable keeps
 * its size but refuses access to its data. Bad input has to raise an error, and where the message
 * is checked it must say which object or member is wrong.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

#include "engine/content/content_error.h"
#include "engine/content/content_types.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_target.h"
#include "engine/render/shader.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine::render {
namespace {

using math::Color32;

// Texels whose every channel differs, so a lost or swapped channel shows.
std::vector<Color32> Pattern(int count) {
    // Values wrap at 256 through the casts, and the channels step by 7, 13, 29 and -3. Texel 7,
    // for example, is (50, 93, 206, 234).
    std::vector<Color32> colors;
    for (int i = 0; i < count; ++i) {
        colors.push_back({static_cast<std::uint8_t>(i * 7 + 1), static_cast<std::uint8_t>(i * 13 + 2),
                          static_cast<std::uint8_t>(i * 29 + 3), static_cast<std::uint8_t>(255 - i * 3)});
    }
    return colors;
}

TEST(TextureTest, EachFormatKeepsItsChannelsAndItsRawLengthGivesTheBytesPerTexel) {
    struct Case {
        TextureFormat format;
        int bytes;
        // What a texel (r, g, b, a) reads back as.
        Color32 (*kept)(Color32);
    };
    // Channels a format doesn't store read back as fixed values: colour as 0 and alpha as 255,
    // except Alpha8, whose colour reads as white.
    const Case cases[] = {
        {TextureFormat::Alpha8, 1, [](Color32 c) { return Color32{255, 255, 255, c.a}; }},
        {TextureFormat::R8, 1, [](Color32 c) { return Color32{c.r, 0, 0, 255}; }},
        {TextureFormat::RG16, 2, [](Color32 c) { return Color32{c.r, c.g, 0, 255}; }},
        {TextureFormat::RGB24, 3, [](Color32 c) { return Color32{c.r, c.g, c.b, 255}; }},
        {TextureFormat::RGBA32, 4, [](Color32 c) { return c; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatName(c.format));
        // A size that is not a power of two, so a row stride mistake shows.
        Texture texture("splat texture", 5, 3, c.format);
        EXPECT_EQ(BytesPerTexel(c.format), c.bytes);
        EXPECT_EQ(texture.RawData().size() / (5 * 3), static_cast<std::size_t>(c.bytes));
        const std::vector<Color32> colors = Pattern(15);
        texture.SetColors(colors);
        const std::vector<Color32> read = texture.Colors();
        for (std::size_t i = 0; i < colors.size(); ++i) EXPECT_EQ(read[i], c.kept(colors[i])) << "texel " << i;
        // Raw bytes land in the texel they address: row y, column x at (x + y × width) × p.
        texture.RawData()[(2 + 1 * 5) * c.bytes] = 200;
        // Column 2 of row 1 is texel 2 + 1 x 5 = 7, which for RGB24 starts at byte 21. The first
        // byte of a texel is red, except in Alpha8, where the only byte is alpha.
        const Color32 changed = c.format == TextureFormat::Alpha8 ? Color32{255, 255, 255, 200}
                                                                   : c.kept({200, read[7].g, read[7].b, read[7].a});
        // The new value shows without a call to Apply, so RawData has to give access to the
        // texture's own bytes and not to a copy.
        EXPECT_EQ(texture.Colors()[7], changed);
    }
}

TEST(TextureTest, OnceNotReadableEveryReadAndWriteFailsNamingTheTexture) {
    Texture texture("portrait", 4, 4);
    // The second argument gives up the readable data. With false the texture stays readable, but
    // the call still counts towards AppliedVersion, which is why 2 is expected below.
    texture.Apply(true, false);
    EXPECT_TRUE(texture.Readable());
    texture.Apply(true, true);
    EXPECT_FALSE(texture.Readable());
    EXPECT_EQ(texture.AppliedVersion(), 2u);
    // Sixteen colours are the right count for 4 x 4, so SetColors can't be refused for its length
    // instead.
    const std::vector<Color32> colors(16);
    // True only if a RenderError with this exact wording is thrown. An action that succeeds, or
    // fails for another reason, gives false.
    const auto refused = [](const auto& action) {
        try {
            action();
        } catch (const RenderError& error) {
            return std::string(error.what()).find("Texture 'portrait' is not readable") != std::string::npos;
        }
        return false;
    };
    EXPECT_TRUE(refused([&] { texture.RawData(); }));
    EXPECT_TRUE(refused([&] { texture.Colors(); }));
    EXPECT_TRUE(refused([&] { texture.SetColors(colors); }));
    EXPECT_TRUE(refused([&] { texture.EncodePng(); }));
    EXPECT_TRUE(refused([&] { texture.Apply(); }));
}

TEST(TextureTest, SidesOfZeroOrPastTheLimitAreRefused) {
    // Sides run from 1 to 8192, and width and height are tested apart so that a check on just one
    // of them is noticed. Targets follow the same limits as textures.
    for (const auto& [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 1}, std::pair{8193, 1}, std::pair{1, 8193}}) {
        EXPECT_THROW(Texture("big", w, h), RenderError) << w << " x " << h;
        EXPECT_THROW(RenderTarget("big", w, h), RenderError) << w << " x " << h;
    }
    EXPECT_NO_THROW(Texture("edge", 8192, 1, TextureFormat::R8));
    // Three colours for four texels are refused instead of filling part of the texture.
    EXPECT_THROW(Texture("colours", 2, 2).SetColors(std::vector<Color32>(3)), RenderError);
    EXPECT_THROW(RenderTarget("rt", 4, 4, 8), RenderError);
    // Depth is a choice between 0, 16 and 24 bits, not a range, so the 8 above is refused.
    for (const int depth : {0, 16, 24}) EXPECT_EQ(RenderTarget("rt", 4, 4, depth).DepthBits(), depth);
}

TEST(TextureTest, APortraitPngRoundTripsByteForByteAndLoadsNotReadable) {
    Texture portrait("avatar-icon", 128, 128);
    std::vector<std::uint8_t> bytes(128 * 128 * 4);
    // The multiplication scatters the values, so neighbouring texels and rows differ and a shifted
    // or flipped row can't pass unnoticed.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    std::copy(bytes.begin(), bytes.end(), portrait.RawData().begin());
    const std::string png = portrait.EncodePng();
    // A PNG starts with the byte 0x89, so the letters begin at index 1.
    ASSERT_EQ(png.substr(1, 3), "PNG");
    const Texture::Decoded decoded = Texture::DecodePng(png);
    EXPECT_EQ(decoded.width, 128);
    EXPECT_EQ(decoded.height, 128);
    // Compared with the raw bytes in their own order, so decoding has to undo whatever row order
    // encoding used.
    EXPECT_EQ(decoded.rgba, bytes);

    const std::shared_ptr<Texture> loaded = Texture::FromPng(png, "h1-0-0-0A1B2C3D-----.png");
    EXPECT_EQ(loaded->Width(), 128);
    EXPECT_EQ(loaded->Format(), TextureFormat::RGBA32);
    // A loaded picture gives up its readable data at once, so code that needs the texels has to
    // call DecodePng instead.
    EXPECT_FALSE(loaded->Readable());
    EXPECT_THROW(loaded->RawData(), RenderError);
}

TEST(TextureTest, OtherFormatsEncodeAsTheirPngKindAndReadBackAsRgba) {
    Texture mask("mask", 3, 2, TextureFormat::RG16);
    mask.SetColors(Pattern(6));
    const Texture::Decoded decoded = Texture::DecodePng(mask.EncodePng());
    // Compared with what the mask kept and not with the pattern, since RG16 has already dropped
    // blue and alpha.
    const std::vector<Color32> colors = mask.Colors();
    for (int i = 0; i < 6; ++i) {
        // Grey and alpha: red is the grey level, green the alpha.
        EXPECT_EQ(decoded.rgba[4 * i], colors[i].r);
        EXPECT_EQ(decoded.rgba[4 * i + 3], colors[i].g);
    }
}

TEST(TextureTest, BytesThatAreNotAWholePngGiveAClearError) {
    Texture small("small", 8, 8);
    small.SetColors(Pattern(64));
    const std::string png = small.EncodePng();
    std::string badCrc = png;
    // Flips a single bit halfway through the file, leaving the stored checksums as they were.
    badCrc[png.size() / 2] ^= 0x40;
    std::string wide = png;
    // The header's width (bytes 16 to 19) says 9000 texels.
    wide[16] = 0, wide[17] = 0, wide[18] = 0x23, wide[19] = 0x28;
    // A header of 8000 x 8000 texels (with its checksum made right) over the same few hundred
    // bytes of data: no data that small inflates to that many rows.
    std::string huge = png;
    // 8000 is within the limit of 8192 per side and the checksum is mended below, so neither of
    // those can be what refuses this picture. The bytes 0x1f 0x40 are 31 x 256 + 64 = 8000.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x1f, huge[19] = 0x40;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x1f, huge[23] = 0x40;
    // A PNG chunk's checksum covers its type and data but not its length. For the header that is 4
    // + 13 = 17 bytes from byte 12, after the 8 byte signature and the 4 byte length.
    const uLong headerCrc = crc32(0, reinterpret_cast<const Bytef*>(huge.data() + 12), 17);
    // PNG numbers are stored with the highest byte first, so the shifts run 24, 16, 8, 0 into
    // bytes 29 to 32, the last of the header chunk.
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>((headerCrc >> (24 - 8 * i)) & 0xff);
    // A text chunk declaring close to a gigabyte after the header: refused before anything is
    // allocated for it.
    std::string longChunk = png.substr(0, 33) + std::string("\x3b\x52\x00\x00zTXtComment\0\0", 17) + png.substr(33);
    // The long chunk starts at byte 33, right after the header, and 0x3b520000 is 995229696. A cut
    // at 20 bytes leaves the signature whole but not the header, and still counts as no PNG.
    // Cutting 30 bytes removes the 12 byte end chunk and reaches into the one before. The wide
    // picture keeps its old checksum, so its expected text leaves open which check refuses it.
    const std::pair<std::string, std::string> cases[] = {
        {"", "not a PNG picture"},
        {longChunk, "damaged PNG picture: its chunk \"zTXt\" at byte 33 declares 995229696 bytes, past the end"},
        {huge, "damaged PNG picture: " + std::to_string(huge.size()) + " bytes cannot hold 8000 x 8000 texels"},
        {"GIF89a", "not a PNG picture"},
        {png.substr(0, 20), "not a PNG picture"},
        {png.substr(0, png.size() - 30), "damaged PNG picture"},
        {badCrc, "PNG picture"},
        {wide, "PNG picture"},
    };
    for (const auto& [bytes, message] : cases) {
        try {
            Texture::FromPng(bytes, "cached portrait");
            ADD_FAILURE() << "decoded " << bytes.size() << " bytes";
        } catch (const RenderError& error) {
            // The name passed to FromPng has to lead each message, so that a log shows which
            // picture was bad.
            EXPECT_NE(std::string(error.what()).find("Texture 'cached portrait': "), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

// Sampling past the edge follows the wrap: repeat, the edge texel, or the border colour; a copy
// is another texture, and a destroyed one is no longer alive.
TEST(TextureTest, SamplingFollowsTheWrapAndTheLiveSetKnowsDestroyedTextures) {
    Texture texture("ramp", 2, 1);
    const std::vector<math::Color32> texels{{10, 0, 0, 255}, {20, 0, 0, 255}};
    texture.SetColors(texels);
    texture.borderColor = {0, 0, 1, 0.5f};
    struct Case {
        TextureWrap wrap;
        math::Vector2 uv;
        math::Color32 expected;
    };
    // With two texels, u below 0.5 is the first and from 0.5 the second. Repeat keeps the
    // fraction, so 1.75 becomes 0.75 and -0.25 also becomes 0.75. Border applies as soon as either
    // coordinate is outside, as the last row shows with v = -0.1.
    for (const Case& c : std::vector<Case>{{TextureWrap::Repeat, {0.25f, 0.5f}, {10, 0, 0, 255}},
                                           {TextureWrap::Repeat, {1.75f, 0.5f}, {20, 0, 0, 255}},
                                           {TextureWrap::Repeat, {-0.25f, 0.5f}, {20, 0, 0, 255}},
                                           {TextureWrap::Clamp, {1.75f, 0.5f}, {20, 0, 0, 255}},
                                           {TextureWrap::Clamp, {-3.0f, 7.0f}, {10, 0, 0, 255}},
                                           {TextureWrap::Border, {0.75f, 0.5f}, {20, 0, 0, 255}},
                                           {TextureWrap::Border, {1.25f, 0.5f}, {0, 0, 255, 128}},
                                           {TextureWrap::Border, {0.5f, -0.1f}, {0, 0, 255, 128}}}) {
        texture.wrap = c.wrap;
        EXPECT_EQ(texture.Sample(c.uv), c.expected) << static_cast<int>(c.wrap) << " at " << c.uv.x << ", " << c.uv.y;
    }
    auto copy = std::make_unique<Texture>(texture);
    // Kept as a bare address because it is asked about after the texture is destroyed. Alive
    // therefore has to look the address up without dereferencing it.
    const Texture* address = copy.get();
    EXPECT_NE(copy->Serial(), texture.Serial());
    EXPECT_TRUE(Texture::Alive(address));
    copy.reset();
    EXPECT_FALSE(Texture::Alive(address));
    EXPECT_TRUE(Texture::Alive(&texture));
    // Sampling reads the texels on the CPU side, so it stops working once they are given up.
    texture.Apply(false, true);
    EXPECT_THROW((void)texture.Sample({0.5f, 0.5f}), RenderError);
}

TEST(TextureTest, TheWhiteTextureIsOneOpaqueWhiteTexel) {
    const Texture& white = Texture::White();
    EXPECT_EQ(white.Width(), 1);
    EXPECT_EQ(white.Colors(), (std::vector<Color32>{Color32{255, 255, 255, 255}}));
}

TEST(RenderAssetsTest, TexturesSpritesAndShadersDecodeFromTheirAssets) {
    content::ContentTypes types;
    // The kinds have to be registered before DecodeAsset can be asked for them by name.
    RegisterAssetKinds(types);
    Texture icon("icon", 4, 2);
    icon.SetColors(Pattern(8));
    const std::string png = icon.EncodePng();
    const auto texture = types.DecodeAsset<std::shared_ptr<Texture>>("texture", png);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_FALSE(texture->Readable());
    const auto sprite = types.DecodeAsset<std::shared_ptr<Sprite>>("sprite", png);
    // A sprite made from a bare picture covers the whole of it, here 4 x 2 texels.
    EXPECT_EQ(sprite->texelRect, (math::Rect{0, 0, 4, 2}));
    EXPECT_EQ(sprite->texture->Width(), 4);
    // The decoder's RenderError reaches the caller as it is, not wrapped in another type.
    EXPECT_THROW(types.DecodeAsset<std::shared_ptr<Texture>>("texture", "nope"), RenderError);
    const auto shader = types.DecodeAsset<std::shared_ptr<Shader>>(
        "shader", R"({"name":"Mask","queue":3000,"passes":[{"tag":"SRPDefaultUnlit","blend":"alpha",
                      "stencil":{"ref":4,"compare":"equal","pass":"keep"}}],"keywords":["HAS_BLINK_ON"],
                      "tags":{"RenderType":"Transparent"}})");
    EXPECT_EQ(shader->queue, 3000);
    // ASSERT because the pass is dereferenced in the lines that follow.
    ASSERT_NE(shader->FindPass("SRPDefaultUnlit"), nullptr);
    EXPECT_EQ(shader->FindPass("SRPDefaultUnlit")->stencil.reference, 4);
    EXPECT_EQ(shader->FindPass("SRPDefaultUnlit")->stencil.compare, CompareFunction::Equal);
    EXPECT_EQ(shader->Tag("RenderType"), "Transparent");
}

TEST(ShaderTest, MalformedShaderAssetsAreRefusedNamingTheMember) {
    // Each text has one fault only, so the message can be tied to it. Numbers lie just past or
    // well past their range: ref stops at 255 and queue at 5000.
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "shader: is not a JSON object"},
        {R"({"passes":[{"tag":"A"}]})", "shader: name: must be a text"},
        {R"({"name":"S","passes":[]})", "shader: passes: must be a non-empty list"},
        {R"({"name":"S","passes":[{"tag":"A"},{"tag":"A"}]})", "names the tag A twice"},
        {R"({"name":"S","queue":6000,"passes":[{"tag":"A"}]})", "shader: queue: must be a whole number from 0 to 5000"},
        {R"({"name":"S","passes":[{"tag":"A","blend":"screen"}]})", "blend: must be one of opaque"},
        {R"({"name":"S","passes":[{"tag":"A","stencil":{"ref":256}}]})", "ref: must be a whole number from 0 to 255"},
        {R"({"name":"S","passes":[{"tag":"A"}],"keywords":[1]})", "keywords: must be a list of texts"},
    };
    for (const auto& [text, message] : cases) {
        try {
            Shader::FromJson(text);
            ADD_FAILURE() << text;
        } catch (const RenderError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

TEST(ShaderTest, PropertyIdsAreStablePerNameAndGlobalKeywordsSwitchOnAndOff) {
    const int main = PropertyId("_MainTex");
    EXPECT_EQ(PropertyId("_MainTex"), main);
    EXPECT_NE(PropertyId("_MainTex_ST"), main);
    EXPECT_EQ(PropertyName(main), "_MainTex");
    // An id that was never given out reads as an empty name and is not an error.
    EXPECT_EQ(PropertyName(-3), "");

    // Global keywords are shared by the whole process, so they are cleared before the test and
    // again after it, or its outcome and that of others would depend on the order of running.
    Shader::ClearGlobalKeywords();
    Shader::SetGlobalKeyword("LOW_QUALITY", true);
    // Switching a keyword on twice lists it once, and a single off below is enough: calls are not
    // counted. The list comes back sorted, with FOG first although it was added last.
    Shader::SetGlobalKeyword("LOW_QUALITY", true);
    Shader::SetGlobalKeyword("FOG", true);
    EXPECT_EQ(Shader::GlobalKeywords(), (std::vector<std::string>{"FOG", "LOW_QUALITY"}));
    Shader::SetGlobalKeyword("LOW_QUALITY", false);
    EXPECT_FALSE(Shader::IsGlobalKeywordOn("LOW_QUALITY"));
    EXPECT_TRUE(Shader::IsGlobalKeywordOn("FOG"));
    Shader::ClearGlobalKeywords();
}

TEST(MaterialTest, ACopyChangesAloneAndBlocksClearTheirValues) {
    Shader shader;
    shader.name = "Decals";
    Material shared(&shader, "Decals");
    const Texture sheet("sheet", 4, 4), other("other", 4, 4);
    shared.SetTexture("_MainTex", &sheet);
    shared.SetTextureScale(PropertyId("_MainTex"), {2, 2});
    shared.SetColor("_Color", {1, 1, 1, 1});
    shared.EnableKeyword("HAS_BLINK_ON");

    // The copy takes over textures, scale and keywords, and changes to it from here on must not
    // reach the shared material.
    Material copy = shared;
    copy.SetTexture("_MainTex", &other);
    copy.DisableKeyword("HAS_BLINK_ON");
    copy.renderQueue = 3100;
    EXPECT_EQ(shared.GetTexture("_MainTex"), &sheet);
    EXPECT_EQ(copy.GetTexture("_MainTex"), &other);
    // Setting the texture keeps its scale.
    EXPECT_EQ(copy.GetTextureSlot(PropertyId("_MainTex")).scale, (math::Vector2{2, 2}));
    EXPECT_TRUE(shared.IsKeywordEnabled("HAS_BLINK_ON"));
    EXPECT_FALSE(copy.IsKeywordEnabled("HAS_BLINK_ON"));
    // No queue was set on this material, so it takes the one of its shader, which was left at its
    // default. The copy's own 3100 takes precedence.
    EXPECT_EQ(shared.RenderQueue(), kQueueGeometry);
    EXPECT_EQ(copy.RenderQueue(), 3100);
    // A value of another type reads as the type's default.
    EXPECT_EQ(shared.GetFloat("_Color"), 0.0f);
    // A material without a shader falls back in the same way, to the queue of the fallback shader.
    EXPECT_EQ(Material().RenderQueue(), Shader::Fallback().queue);

    PropertyBlock block;
    block.SetColor("_Color", {1, 1, 1, 0.8f});
    block.SetVectorArray(PropertyId("_P0"), {{1, 2, 3, 4}, {5, 6, 7, 8}});
    block.SetFloat("_Speed", 2);
    EXPECT_EQ(block.GetVectorArray(PropertyId("_P0")).size(), 2u);
    EXPECT_EQ(block.GetColor("_Color"), (math::Color{1, 1, 1, 0.8f}));
    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
    // A value that isn't there reads as the default of its type, the same result as asking for the
    // wrong type.
    EXPECT_EQ(block.GetFloat("_Speed"), 0.0f);
}

TEST(MeshTest, IndicesPastTheVerticesAndBrokenFacesAreRefused) {
    Mesh mesh("decals");
    mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // Three vertices allow indices 0 to 2, so 3 is one too far. The next two calls fail on the
    // count: triangles need a multiple of three and quads a multiple of four.
    EXPECT_THROW(mesh.SetIndices(0, {0, 1, 3}), RenderError);
    EXPECT_THROW(mesh.SetIndices(0, {0, 1}), RenderError);
    EXPECT_THROW(mesh.SetIndices(0, {0, 1, 2}, Topology::Quads), RenderError);
    // A new mesh has one submesh, number 0, so submesh 1 is refused until SetSubMeshCount makes
    // room for it.
    EXPECT_THROW(mesh.SetIndices(1, {0, 1, 2}), RenderError);
    EXPECT_THROW(mesh.SetNormals({{0, 0, 1}}), RenderError);
    // The three values match the vertex count, so it is the set number 4 that is refused here and
    // the 5 components in the next line.
    EXPECT_THROW(mesh.SetUv(4, std::vector<math::Vector4>(3), 2), RenderError);
    EXPECT_THROW(mesh.SetUv(0, std::vector<math::Vector4>(3), 5), RenderError);
    mesh.SetIndices(0, {0, 1, 2});
    // Shrinking the vertices under the indices is refused too.
    EXPECT_THROW(mesh.SetPositions({{0, 0, 0}, {1, 0, 0}}), RenderError);
    // The refused call changed nothing: the three old positions are still there.
    EXPECT_EQ(mesh.VertexCount(), 3u);
    EXPECT_THROW(mesh.SetSubMeshCount(0), RenderError);
    mesh.SetSubMeshCount(2);
    EXPECT_EQ(mesh.IndexCount(1), 0u);
}

TEST(MeshTest, BoundsFollowThePositionsAndUvSetsKeepTheirComponents) {
    Mesh mesh("beam");
    mesh.SetPositions({{-1, 0, 2}, {3, 5, -2}, {0, 1, 0}});
    // The bounds are taken for each axis on its own, so neither corner has to be a vertex: 3 and 5
    // come from the second vertex and z = 2 from the first.
    EXPECT_EQ(mesh.Bounds().min(), (math::Vector3{-1, 0, -2}));
    EXPECT_EQ(mesh.Bounds().max(), (math::Vector3{3, 5, 2}));
    const math::Vector3 uvw[] = {{0, 0, 0}, {1, 0.5f, 1}, {2, 1, 0}};
    mesh.SetUv(1, uvw);
    EXPECT_EQ(mesh.UvComponents(1), 3);
    // Sets are stored as four components, and one given with three has 0 in the last. UvComponents
    // remembers how many were really given.
    EXPECT_EQ(mesh.Uv(1)[1], (math::Vector4{1, 0.5f, 1, 0}));
    mesh.SetColors({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});
    // New positions of another count drop the attributes of the old ones.
    mesh.SetPositions({{0, 0, 0}});
    EXPECT_EQ(mesh.UvComponents(1), 0);
    EXPECT_TRUE(mesh.Colors().empty());
}

TEST(MeshTest, TheBlitQuadUploadedNonReadableRefusesVertexReads) {
    Mesh quad("quad");
    quad.SetPositions({{0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}});
    const math::Vector2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad.SetUv(0, uv);
    quad.SetIndices(0, {0, 1, 2, 3}, Topology::Quads);
    // Passing true gives up the vertex data after the upload. Counts, topology and bounds must
    // still answer below, so they can't be worked out from the positions on request.
    quad.Upload(true);
    EXPECT_FALSE(quad.readable());
    EXPECT_EQ(quad.VertexCount(), 4u);
    EXPECT_EQ(quad.IndexCount(0), 4u);
    EXPECT_EQ(quad.TopologyOf(0), Topology::Quads);
    EXPECT_EQ(quad.Bounds().max(), (math::Vector3{1, 1, 1}));
    EXPECT_THROW(quad.Positions(), RenderError);
    EXPECT_THROW(quad.Uv(0), RenderError);
    EXPECT_THROW(quad.Indices(0), RenderError);
    EXPECT_THROW(quad.SetPositions({}), RenderError);
    // A second upload has no data left to send, so it is refused like the reads and writes above.
    EXPECT_THROW(quad.Upload(), RenderError);
}

TEST(AtlasTest, FindGivesTheNamedSpriteAndNoneForAnEmptyOrUnknownName) {
    const Texture sheet("atlas", 64, 64);
    Atlas atlas;
    atlas.Add("coin", std::make_shared<Sprite>(Sprite{&sheet, {0, 0, 16, 16}}));
    atlas.Add("gem", std::make_shared<Sprite>(Sprite{&sheet, {16, 0, 16, 16}}));
    ASSERT_NE(atlas.Find("gem"), nullptr);
    EXPECT_EQ(atlas.Find("gem")->texelRect.x, 16);
    EXPECT_EQ(atlas.Find(""), nullptr);
    // Names are matched with their case, so "Gem" doesn't find "gem".
    EXPECT_EQ(atlas.Find("Gem"), nullptr);
}

TEST(SortingLayersTest, LayersComeInDrawOrderWithStableIdsAndBadListsAreRefused) {
    const SortingLayers layers =
        SortingLayers::Read(R"({"sortingLayers":["Background","Default","WorldUI","Selection"]})");
    // "Default" has id 0 wherever it stands in the list, while Rank gives the position. Listed
    // second here, its rank is 1, so ids must not be used to order draws.
    EXPECT_EQ(layers.IdOf("Default"), 0);
    EXPECT_EQ(layers.Rank(layers.IdOf("Background")), 0);
    EXPECT_EQ(layers.Rank(0), 1);
    EXPECT_EQ(layers.Rank(layers.IdOf("Selection")), 3);
    EXPECT_EQ(layers.NameOf(layers.IdOf("WorldUI")), "WorldUI");
    EXPECT_EQ(layers.IdOf("Missing"), -1);
    // An id that no layer has is drawn as if it were on "Default", while an unknown name gives -1.
    EXPECT_EQ(layers.Rank(99), layers.Rank(0));
    // "Default" joins at the end when the list leaves it out.
    EXPECT_EQ(SortingLayers::Read(R"({"sortingLayers":["Sky"]})").Names(), (std::vector<std::string>{"Sky", "Default"}));
    EXPECT_EQ(SortingLayers::Read("{}").Names(), std::vector<std::string>{"Default"});
    // In turn: a text instead of a list, a name used twice, an empty name, and text that isn't
    // JSON. These raise ContentError, not the RenderError used by the other resources here.
    for (const char* bad : {R"({"sortingLayers":"Default"})", R"({"sortingLayers":["A","A"]})", R"({"sortingLayers":[""]})", "x"}) {
        EXPECT_THROW(SortingLayers::Read(bad), content::ContentError) << bad;
    }
}

}  // namespace
}  // namespace engine::render
