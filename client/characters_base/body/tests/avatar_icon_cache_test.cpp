/*
 * Checks how portrait requests turn into file names, placeholders, queued builds and stored PNGs.
 * The CacheTest cases set the data hash, request sprites and look at the queue and the cache
 * folder; where a body wears the held visual, the queue stands still until RunQueue releases it.
 * The two AvatarIconCacheRender cases ask for a GL world and look at real pixels, skipping
 * themselves where there is none. The hash and the cache are static state, so each test sets its
 * hash before its first request.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/characters_base/body/avatar_cache_files.h"
#include "client/characters_base/body/avatar_icon_cache.h"
#include "client/characters_base/body/tests/support/body_world.h"
#include "client/characters_base/body/tests/support/clothing_items.h"
#include "client/kernel/engine_seams.h"
#include "client/startup/initialization.h"
#include "engine/render/texture.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;
using configs::AvatarBody;
using configs::ClothingGroupType;
using testing::Clothing;

// The folder is made first because ofstream does not create one. The unnamed stream closes at the
// end of its statement, so the bytes can be read back at once; binary mode keeps PNG bytes
// unchanged.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing folder counts as empty, since directory_iterator would throw on it. Subfolders are
// listed but not entered.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The visual every queued body below wears, its load held so the queue stays until released.
constexpr const char* kHeld = "00000000-0000-0000-0000-0000000000b1";

// The world member is built before the constructor body runs, which registers the held visual in
// it.
struct CacheTest : ::testing::Test {
    CacheTest() { world.Visual(kHeld, std::make_shared<BodyBuilderClothing>(), true); }
    fs::path DataFolder() const { return Engine::Folders().dataFolder(); }
    fs::path CacheFolder() const { return DataFolder() / "avatarCache"; }
    // Call it only after a sprite was requested: the condition dereferences
    // AvatarIconCache::Instance, which may be null before that.
    void RunQueue() {
        // A body without the held visual never asks for it, so there may be nothing to release.
        if (world.held.count(korv::Guid::Parse(kHeld).ToString()) != 0) world.Release(kHeld);
        world.engine->FramesUntil([] { return AvatarIconCache::Instance->QueueLength() == 0; }, "portrait queue", 2000);
    }

    testing::BodyWorld world;
};

// After the hash come the type, the modification and one field per portrait group, each led by a
// dash, so an empty group still leaves its dash. The hair-only body gives 0A1B2C3D and five bare
// dashes; the dressed one has its coat in the third field and its hat in the sixth, and the id of
// its pants appears nowhere.
TEST_F(CacheTest, TheFileNameIsTheHashTypeModificationAndTheSixPortraitGroupsItems) {
    Initialization::dataHash = "h1";
    AvatarBody hairOnly;
    hairOnly.Wear(ClothingGroupType::Hairs, Clothing(ClothingGroupType::Hairs, 0x0A1B2C3D));
    AvatarBody dressed(AvatarBody::Gender::Male, AvatarBody::Modification::Latino);
    dressed.Wear(ClothingGroupType::Coat, Clothing(ClothingGroupType::Coat, 0x2));
    dressed.Wear(ClothingGroupType::Pants, Clothing(ClothingGroupType::Pants, 0x3));
    dressed.Wear(ClothingGroupType::Hat, Clothing(ClothingGroupType::Hat, 0xFF));
    EXPECT_EQ(AvatarIconCache::GetAvatarBodyFileName(hairOnly), "h1-0-0-0A1B2C3D-----.png");
    EXPECT_EQ(AvatarIconCache::GetAvatarBodyFileName(dressed), "h1-1-3---00000002---000000FF.png");
}

TEST_F(CacheTest, BodiesDifferingOnlyInPantsBootsOrBackpackShareOnePortraitAndOneFile) {
    Initialization::dataHash = "h1";
    AvatarBody plain;
    // The held visual keeps this body queued, so the length checked at the end still counts it.
    plain.Wear(ClothingGroupType::Shirt, Clothing(ClothingGroupType::Shirt, 0x5, kHeld));
    const auto first = AvatarIconCache::GenerateSpriteForAvatar(plain);
    for (ClothingGroupType group : {ClothingGroupType::Pants, ClothingGroupType::Boots, ClothingGroupType::Backpack}) {
        AvatarBody other = *plain.Clone();
        other.Wear(group, Clothing(group, 0x40 + static_cast<std::uint32_t>(group)));
        EXPECT_TRUE(AvatarIconCache::Equals(plain, other));
        EXPECT_EQ(AvatarIconCache::GetHashCode(plain), AvatarIconCache::GetHashCode(other));
        EXPECT_EQ(AvatarIconCache::GetAvatarBodyFileName(other), AvatarIconCache::GetAvatarBodyFileName(plain));
        EXPECT_EQ(AvatarIconCache::GenerateSpriteForAvatar(other), first);
    }
    for (ClothingGroupType group : {ClothingGroupType::Hairs, ClothingGroupType::Shirt, ClothingGroupType::Coat,
                                    ClothingGroupType::FaceAccessory, ClothingGroupType::Costume, ClothingGroupType::Hat}) {
        AvatarBody other = *plain.Clone();
        // For the shirt group this replaces item 5 instead of adding one, so a changed id is
        // tested as well as an added item.
        other.Wear(group, Clothing(group, 0x60 + static_cast<std::uint32_t>(group)));
        EXPECT_FALSE(AvatarIconCache::Equals(plain, other)) << static_cast<int>(group);
    }
    AvatarBody male(AvatarBody::Gender::Male, AvatarBody::Modification::White);
    male.Wear(ClothingGroupType::Shirt, Clothing(ClothingGroupType::Shirt, 0x5));
    EXPECT_FALSE(AvatarIconCache::Equals(plain, male));
    EXPECT_EQ(AvatarIconCache::Instance->QueueLength(), 1u) << "one body queued for them all";
    RunQueue();
}

TEST_F(CacheTest, ARequestForAQueuedBodyReturnsTheSamePlaceholderAndQueuesNothing) {
    Initialization::dataHash = "h1";
    AvatarBody body;
    body.Wear(ClothingGroupType::Hat, Clothing(ClothingGroupType::Hat, 0x7, kHeld));
    const auto sprite = AvatarIconCache::GenerateSpriteForAvatar(body);
    // The clone is another object with the same content, so the match shows that bodies are
    // compared by value, not by address.
    EXPECT_EQ(AvatarIconCache::GenerateSpriteForAvatar(*body.Clone()), sprite);
    EXPECT_EQ(AvatarIconCache::Instance->QueueLength(), 1u);
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->Width(), 128);
    EXPECT_EQ(sprite->texture->name, "avatar-icon");
    RunQueue();
}

// A portrait survives only if its name starts with the hash and a dash: h2x-1.png shares the
// letters and h2 lacks the dash, so both go, while the subfolder stays.
TEST_F(CacheTest, TheFirstRequestDeletesThePortraitsOfOtherDataHashesOnly) {
    Write(CacheFolder() / "old-0-0------.png", "old");
    Write(CacheFolder() / "h2-0-0------.png", "kept");
    Write(CacheFolder() / "h2x-1.png", "another hash beginning alike");
    Write(CacheFolder() / "h2", "the hash without its dash");
    fs::create_directories(CacheFolder() / "folder");
    Initialization::dataHash = "h2";
    (void)AvatarIconCache::GenerateSpriteForAvatar(AvatarBody());
    EXPECT_EQ(Listing(CacheFolder()), (std::set<std::string>{"h2-0-0------.png", "folder"}));
    EXPECT_EQ(AvatarIconCache::CachePath, DataFolder().string() + "/avatarCache/");
}

// With such a hash the request must leave the cache folder alone and still hand out a sprite. That
// the old file survives shows that the deletion of other hashes' portraits is skipped too.
TEST_F(CacheTest, AHashThatIsNotLettersAndDigitsKeepsPortraitsInMemoryOnly) {
    for (const char* hash : {"", "../up", "a/b", "h.1", "h 1"}) {
        // Makes the request below a first one again, the kind that would clean the folder under a
        // usable hash.
        AvatarIconCache::Reset();
        Write(CacheFolder() / "old-0-0------.png", "old");
        Write(DataFolder() / "outside.png", "outside");
        Initialization::dataHash = hash;
        AvatarBody body;
        body.Wear(ClothingGroupType::Coat, Clothing(ClothingGroupType::Coat, 0x9));
        EXPECT_NE(AvatarIconCache::GenerateSpriteForAvatar(body), nullptr) << hash;
        EXPECT_EQ(Listing(CacheFolder()), (std::set<std::string>{"old-0-0------.png"})) << hash;
        EXPECT_TRUE(fs::exists(DataFolder() / "outside.png")) << hash;
        EXPECT_FALSE(fs::exists(DataFolder() / "up")) << hash;
        RunQueue();
    }
}

TEST_F(CacheTest, AFailedPortraitIsLoggedAndDroppedAndTheQueueGoesOn) {
    // Headless, every portrait build fails at reading the body texture back.
    Initialization::dataHash = "h1";
    AvatarBody first, second;
    // Both bodies wait on the same held visual, so both are queued before either fails; the second
    // message then shows that the first failure did not stop the queue.
    first.Wear(ClothingGroupType::Hairs, Clothing(ClothingGroupType::Hairs, 0x1, kHeld));
    second.Wear(ClothingGroupType::Hairs, Clothing(ClothingGroupType::Hairs, 0x2, kHeld));
    const auto firstSprite = AvatarIconCache::GenerateSpriteForAvatar(first);
    (void)AvatarIconCache::GenerateSpriteForAvatar(second);
    EXPECT_EQ(AvatarIconCache::Instance->QueueLength(), 2u);
    RunQueue();
    EXPECT_TRUE(world.Logged("[AvatarIconCache] The portrait h1-0-0-00000001-----.png failed"));
    EXPECT_TRUE(world.Logged("[AvatarIconCache] The portrait h1-0-0-00000002-----.png failed"));
    // A failed portrait is not tried again: its body is still known, so the request adds nothing
    // to the queue.
    EXPECT_EQ(AvatarIconCache::GenerateSpriteForAvatar(first), firstSprite) << "kept in memory with its placeholder";
    EXPECT_EQ(AvatarIconCache::Instance->QueueLength(), 0u);
    EXPECT_EQ(Listing(CacheFolder()), std::set<std::string>{});
}

// Each case stores bytes under the body's own file name, then requests that body. A good picture
// needs no build and any other adds one, so with the builds held the queue length goes 0, 1, 2, 3
// over the four cases.
TEST_F(CacheTest, AStoredPortraitIsLoadedAndADamagedOneIsLoggedAndRenderedAgain) {
    Initialization::dataHash = "h3";
    engine::render::Texture picture("picture", 128, 128);
    picture.SetColors(std::vector<engine::math::Color32>(128 * 128, {10, 20, 30, 255}));
    engine::render::Texture small("small", 4, 4);
    struct Case {
        const char* name;
        std::string bytes;
        bool loaded;
    };
    // The first 60 bytes of a PNG take in its 8-byte signature and 25-byte header chunk, so the
    // truncated case has a valid start; the 4 × 4 picture is whole and differs only in size.
    const Case cases[] = {
        {"a portrait", picture.EncodePng(), true},
        {"not a picture", "not a png", false},
        {"a truncated picture", picture.EncodePng().substr(0, 60), false},
        {"a picture of another size", small.EncodePng(), false},
    };
    // Raised for each case, so no request is answered from memory with an earlier body's sprite.
    std::uint32_t id = 0x100;
    for (const Case& c : cases) {
        AvatarBody body;
        body.Wear(ClothingGroupType::Hairs, Clothing(ClothingGroupType::Hairs, ++id, kHeld));
        Write(CacheFolder() / AvatarIconCache::GetAvatarBodyFileName(body), c.bytes);
        const std::size_t queued = AvatarIconCache::Instance != nullptr ? AvatarIconCache::Instance->QueueLength() : 0;
        const auto sprite = AvatarIconCache::GenerateSpriteForAvatar(body);
        EXPECT_EQ(AvatarIconCache::Instance->QueueLength(), queued + (c.loaded ? 0 : 1)) << c.name;
        // Readable pixels tell the two textures apart: a placeholder has them, a loaded picture
        // does not.
        EXPECT_EQ(sprite->texture->Readable(), !c.loaded) << c.name;
        const std::string logged = "The portrait " + AvatarIconCache::CachePath + AvatarIconCache::GetAvatarBodyFileName(body) +
                                   " could not be read; it is rendered again";
        EXPECT_EQ(world.Logged(logged), !c.loaded) << c.name;
    }
    RunQueue();
}

TEST(AvatarIconCacheRender, AWrittenPortraitIsA128SquareRgbaPngTransparentAtTheCorners) {
    testing::BodyWorld world(true);
    if (!world.pixelsMissing.empty()) GTEST_SKIP() << "no surfaceless GL: " << world.pixelsMissing;
    // A head-sized doll at the portrait's centre, so the corners show the background.
    engine::render::Mesh head("head");
    head.SetPositions({{0, 1.75f, 0}, {0.1f, 1.7f, 0}, {0, 1.6f, 0.05f}, {0.1f, 1.55f, 0.05f}});
    head.SetIndices(0, {0, 1, 2, 2, 1, 3});
    // Doll and source get the same geometry, as a source must have the doll's triangles. The type
    // is a copy, so the world's original object is not changed.
    world.config->doll = std::make_shared<engine::render::Mesh>(head.Copy());
    auto type = std::make_shared<BodyType>(*world.config->bodyTypesFemale[0]);
    type->source = std::make_shared<engine::render::Mesh>(head.Copy());
    world.config->bodyTypesFemale = {type};
    Initialization::dataHash = "h4";
    (void)AvatarIconCache::GenerateSpriteForAvatar(AvatarBody());
    world.engine->FramesUntil([] { return AvatarIconCache::Instance->QueueLength() == 0; }, "portrait queue", 2000);
    const fs::path file = fs::path(AvatarIconCache::CachePath) / "h4-0-0------.png";
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Offset 25 is a PNG's colour type: 8 bytes of signature, 4 of chunk length, 4 of chunk name,
    // 4 of width, 4 of height and 1 of bit depth come before it.
    ASSERT_GT(bytes.size(), 26u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[25]), 6u) << "colour type RGBA";
    const engine::render::Texture::Decoded decoded = engine::render::Texture::DecodePng(bytes);
    EXPECT_EQ(decoded.width, 128);
    EXPECT_EQ(decoded.height, 128);
    // Corner 127, 127 is texel 16383, whose alpha is byte 65535, the last of 128 × 128 × 4. With
    // all four corners taken, the row order does not matter.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{127, 0}, std::pair{0, 127}, std::pair{127, 127}}) {
        EXPECT_EQ(decoded.rgba[(static_cast<std::size_t>(y) * 128 + static_cast<std::size_t>(x)) * 4 + 3], 0) << x << ", " << y;
    }
    std::size_t drawn = 0;
    for (std::size_t i = 3; i < decoded.rgba.size(); i += 4) drawn += decoded.rgba[i] != 0 ? 1 : 0;
    EXPECT_GT(drawn, 0u) << "the head is drawn";
    EXPECT_FALSE(world.Logged("[AvatarIconCache]")) << "nothing failed";
}

TEST(AvatarIconCacheRender, ThePlayersPortraitIsDrawnIntoTheOneSharedTexture) {
    testing::BodyWorld world(true);
    if (!world.pixelsMissing.empty()) GTEST_SKIP() << "no surfaceless GL: " << world.pixelsMissing;
    engine::render::Mesh head("head");
    head.SetPositions({{-0.05f, 1.7f, 0}, {0.05f, 1.7f, 0}, {0, 1.6f, 0}});
    head.SetIndices(0, {0, 1, 2});
    head.Upload(false);
    const engine::render::Material material(nullptr, "head");
    const engine::render::Material* materials[] = {&material};
    // Only the address is kept, for comparison after the update: the picture must change inside
    // the texture, not through a new sprite.
    const engine::render::Sprite* sprite = AvatarIconCache::Player::playerAvatarSprite().get();
    AvatarIconCache::Player::UpdatePlayerAvatar(head, materials);
    EXPECT_EQ(sprite, AvatarIconCache::Player::playerAvatarSprite().get()) << "users keep their sprite";
    const std::vector<engine::math::Color32> texels = AvatarIconCache::Player::playerAvatarTexture()->Colors();
    EXPECT_EQ(texels.front().a, 0) << "transparent corner";
    // Row 64, column 64 is texel 8256; the triangle is centred on x = 0 and lies between heights
    // 1.6 and 1.7.
    EXPECT_EQ(texels[64 * 128 + 64].a, 255) << "the head at the centre";
}

}  // namespace
}  // namespace tamrows::client
