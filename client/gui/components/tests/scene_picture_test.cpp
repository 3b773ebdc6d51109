#include "client/gui/components/scene_picture.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "client/gui/core/tests/support/pending_sprite_loads.h"
#include "engine/ui/sprite_image.h"

namespace tamrows::client {
namespace {

using engine::render::Sprite;

// A picture's object with its image; sprite loads stay pending until the test finishes them.
struct ScenePictureFixture : ::testing::Test, testing::PendingSpriteLoads {
    // The picture created on the image's object with `field` as its authored sprite.
    void Create(SpriteField field) {
        auto& picture = object.Add<ScenePicture>();
        picture.sprite = std::move(field);
        picture.OnCreated();
    }

    testing::GuiWorld world;
    engine::core::SceneObject& object = world.Object("picture");
    engine::ui::SpriteImage& image = object.Add<engine::ui::SpriteImage>();
    std::shared_ptr<Sprite> loaded = std::make_shared<Sprite>();
    static constexpr const char* kPicture = "d2e6a0c4b8f14e7a9c3b5d1f0a2e4c70";
};

TEST_F(ScenePictureFixture, ASpriteReadWithTheTreeShowsAtOnce) {
    Sprite authored;
    Create(BorrowedSprite(authored));
    EXPECT_EQ(image.sprite, &authored);
    EXPECT_TRUE(pending.empty());
}

// A template's tree is read without the bundles' assets: only the reference is there.
TEST_F(ScenePictureFixture, AReferenceAloneLoadsThePictureFromTheBundles) {
    Create(SpriteField{{kPicture, ""}, nullptr});
    ASSERT_EQ(pending.size(), 1u);
    Finish(kPicture, loaded);
    EXPECT_EQ(image.sprite, loaded.get());
}

TEST_F(ScenePictureFixture, NoOrAMalformedReferenceLoadsNothing) {
    for (const char* guid : {"", "not a guid"}) {
        Create(SpriteField{{guid, ""}, nullptr});
        EXPECT_TRUE(pending.empty()) << guid;
        EXPECT_EQ(BundlerImageUtils::PendingCount(), 0u) << guid;
    }
}

}  // namespace
}  // namespace tamrows::client
