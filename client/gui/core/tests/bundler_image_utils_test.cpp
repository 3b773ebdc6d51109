/*
 * Checks that an image ends up showing the sprite it was last asked for, with sprite loads that
 * the test completes or fails by hand so their order is exact. Each request leaves a pending job,
 * and a test then finishes loads, destroys the image or swaps the bundle provider and looks at the
 * sprite, the colour and the pending count. That count is shared by all images, so a job left
 * behind by one image would show up in it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

#include "client/bundles/bundler.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/tests/support/gui_world.h"
#include "client/gui/core/tests/support/pending_sprite_loads.h"

namespace tamrows::client {
namespace {

using engine::render::Sprite;

// Sprite loads the test finishes by hand, one pending source per GUID.
struct ImageFixture : ::testing::Test, testing::PendingSpriteLoads {
    static SpriteReference Ref(const char* guid) { return SpriteReference(korv::Guid::Parse(guid)); }

    // Declared before the image, whose initialiser creates its object in this world.
    testing::GuiWorld world;
    engine::ui::SpriteImage& image = world.Object("image").Add<engine::ui::SpriteImage>();
    std::shared_ptr<Sprite> a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    static constexpr const char* kA = "00000000-0000-0000-0000-00000000000a";
    static constexpr const char* kB = "00000000-0000-0000-0000-00000000000b";
};

TEST_F(ImageFixture, LatestRequestWinsWhicheverLoadFinishesFirst) {
    for (const bool secondFirst : {false, true}) {
        // Without this the second pass would start with b on the image, and a shown sprite is kept
        // while loading, so the placeholder check below would fail.
        image.sprite = nullptr;
        BundlerImageUtils::SetSpriteAsync(image, Ref(kA));
        EXPECT_EQ(image.sprite, &BundlerImageUtils::EmptySprite());
        BundlerImageUtils::SetSpriteAsync(image, Ref(kB));
        if (secondFirst) {
            Finish(kB, b);
            // The load for A ends after B is already shown, and its late result must not replace
            // B.
            Finish(kA, a);
        } else {
            Finish(kA, a);
            EXPECT_EQ(image.sprite, &BundlerImageUtils::EmptySprite());
            Finish(kB, b);
        }
        EXPECT_EQ(image.sprite, b.get()) << secondFirst;
        EXPECT_TRUE(BundlerImageUtils::GetImageLoadingTask(image).IsCompleted());
        EXPECT_EQ(BundlerImageUtils::PendingCount(), 0u);
    }
}

TEST_F(ImageFixture, DefaultColourAndDefaultSprite) {
    image.color = {0.2f, 0.3f, 0.4f, 1};
    BundlerImageUtils::SetSpriteAsync(image, Ref(kA));
    Finish(kA, a);
    EXPECT_EQ(image.color, (engine::math::Color{0.2f, 0.3f, 0.4f, 1}));  // transparent black: untouched

    Sprite def;
    // An unbound reference starts no load, so the default sprite and its colour are applied within
    // the call.
    BundlerImageUtils::SetSpriteAsync(image, SpriteReference(), &def, {1, 0, 0, 1});
    EXPECT_EQ(image.sprite, &def);
    EXPECT_EQ(image.color, (engine::math::Color{1, 0, 0, 1}));
    EXPECT_EQ(BundlerImageUtils::PendingCount(), 0u);  // nothing to load

    BundlerImageUtils::SetSpriteAsync(image, Ref(kB), nullptr, {0, 1, 0, 1});
    EXPECT_EQ(image.sprite, &def);  // an image that shows a sprite keeps it while loading
    Finish(kB, b);
    // The green passed above belongs to the waiting state: once the real sprite arrives the tint
    // becomes white, so the sprite is drawn in its own colours.
    EXPECT_EQ(image.color, (engine::math::Color{1, 1, 1, 1}));
    EXPECT_EQ(image.sprite, b.get());
}

TEST_F(ImageFixture, ForgottenJobsAndDestroyedImagesChangeNothing) {
    auto& doomed = world.Object("doomed").Add<engine::ui::SpriteImage>();
    BundlerImageUtils::SetSpriteAsync(doomed, Ref(kB));
    // The component is gone before its load ends, so `doomed` must not be used from here on; the
    // completion has to drop the job without writing to the image.
    engine::core::DestroyNow(&doomed.Owner());
    Finish(kB, b);
    EXPECT_EQ(BundlerImageUtils::PendingCount(), 0u);

    BundlerImageUtils::SetSpriteAsync(image, Ref(kA));
    EXPECT_FALSE(BundlerImageUtils::GetImageLoadingTask(image).IsCompleted());
    // Installing a provider announces the change before it initialises (the fallback provider
    // then fails: this world's package has no bundles).
    try {
        (void)quarnel::bundler::Bundler::Initialize(quarnel::bundler::Bundler::GetDefaultProvider());
    } catch (const std::exception&) {
    }
    EXPECT_EQ(BundlerImageUtils::PendingCount(), 0u);
    // The job was forgotten with the provider change, so this result reaches no image and the
    // placeholder stays.
    Finish(kA, a);
    EXPECT_EQ(image.sprite, &BundlerImageUtils::EmptySprite());
    quarnel::bundler::Bundler::Reset();
}

TEST_F(ImageFixture, FailedLoadIsLoggedAndForgotten) {
    BundlerImageUtils::SetSpriteAsync(image, Ref(kA));
    Fail(kA, std::make_exception_ptr(std::runtime_error("no such sprite")));
    EXPECT_EQ(BundlerImageUtils::PendingCount(), 0u);
    EXPECT_TRUE(world.engine.logger->Contains("no such sprite"));
    EXPECT_EQ(image.sprite, &BundlerImageUtils::EmptySprite());
}

TEST_F(ImageFixture, InstantiateNeedsABoundReference) {
    auto task = BundlerImageUtils::InstantiateAsync(ObjectTemplateReference());
    ASSERT_TRUE(task.IsFaulted());
    // The inner catch checks the message and rethrows, so that the outer macro still sees the
    // exception and checks its type.
    EXPECT_THROW(
        try { std::rethrow_exception(task.Exception()); } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "BundlerReference is not bound to anything");
            throw;
        },
        std::invalid_argument);
}

}  // namespace
}  // namespace tamrows::client
