/*
 * Checks the unlocked sprite of an award view along two paths: assigned directly and switched by
 * SetData, and read from scene text that names the sprite by GUID. For the second path OneSprite
 * acts as the asset source and answers for a single GUID, so an instance with a different GUID
 * gives the case of a sprite that is not found. Reading with no source at all is a third case,
 * which must stay silent.
 */
#include "client/widgets/award_item_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/widgets/tests/support/widget_world.h"
#include "client/widgets/widget_types.h"
#include "engine/content/asset_source.h"
#include "engine/content/tree_reader.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

using AwardItemViewTest = WidgetTest;

TEST_F(AwardItemViewTest, AwardItemShowsTheUnlockedSpriteOnlyWhileUnlocked) {
    engine::core::SceneObject& object = world.gui.Object("Award", &canvas);
    auto& view = object.Add<AwardItemView>();
    auto& image = world.gui.Object("Icon", &object).Add<engine::ui::SpriteImage>();
    view.icon = &image;
    view.unlockedSprite.sprite = std::make_shared<engine::render::Sprite>();
    const bool steps[] = {true, false, true};
    for (bool unlocked : steps) {
        // The amount follows the flag, 2 while unlocked and 1 while locked, so the checks below
        // also show that each call replaces the awards: adding to them would give a size of 2 on
        // the second step.
        view.SetData({ItemStack::Money(int(unlocked) + 1)}, unlocked);
        EXPECT_EQ(image.overrideSprite, unlocked ? view.unlockedSprite.get() : nullptr) << unlocked;
        ASSERT_EQ(view.awards.size(), 1u);
        EXPECT_EQ(view.awards[0].amount, int(unlocked) + 1);
    }
}

// The open bundles of a scene load holding one sprite.
class OneSprite final : public engine::content::AssetSource {
public:
    std::shared_ptr<engine::render::Sprite> sprite = std::make_shared<engine::render::Sprite>();
    std::string guid = "5b1e0c0d0e0f40718293a4b5c6d7e8f9";

protected:
    std::shared_ptr<const void> Find(const engine::content::AssetReference& reference, std::type_index type, Decoder) const override {
        // The type asked for is a shared_ptr to the sprite, not the sprite, so the untyped result
        // points at a shared_ptr object. That object is a copy sharing the same sprite, which is
        // why the test can compare addresses with `bundles.sprite`.
        if (reference.guid != guid || type != typeid(std::shared_ptr<engine::render::Sprite>)) return nullptr;
        return std::make_shared<std::shared_ptr<engine::render::Sprite>>(sprite);
    }
};

TEST_F(AwardItemViewTest, TheUnlockedSpriteIsAuthoredAsItsAssetAndTakenFromTheOpenBundles) {
    RegisterGuiWidgetTypes(world.gui.host().Types());
    const OneSprite bundles;
    const std::string scene = R"({"objects": [{"id": 1, "name": "Award", "components": [
        {"type": "AwardItemView", "id": 2, "fields": {"unlockedSprite": {"guid": ")" + bundles.guid + R"("}}}]}]})";
    struct Case {
        const char* name;
        const engine::content::AssetSource* assets;
        bool loaded;
        bool warned;
    };
    // Built by a lambda so that the object can be const although its guid is changed after
    // construction.
    const OneSprite other = [] {
        OneSprite source;
        source.guid = "00000000000000000000000000000000";
        return source;
    }();
    const Case cases[] = {
        {"a scene load with the sprite's bundle", &bundles, true, false},
        {"a scene load without it", &other, false, true},
        {"a file only checked", nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = engine::content::ReadTree(world.gui.host().Types(), scene, "award.scene", world.gui.host().Table(), &canvas, {},
                                                    c.assets);
        ASSERT_EQ(read.roots.size(), 1u);
        EXPECT_EQ(read.warnings.empty(), !c.warned);
        const auto* view = read.roots[0]->Get<AwardItemView>();
        ASSERT_NE(view, nullptr);
        // The authored GUID survives in each case, even where no sprite was found; only the
        // resolved pointer depends on the source.
        EXPECT_EQ(view->unlockedSprite.asset.guid, bundles.guid);
        EXPECT_EQ(view->unlockedSprite.get(), c.loaded ? bundles.sprite.get() : nullptr);
        if (c.loaded) {
            const auto* copy = world.gui.host().Table().Instantiate(*read.roots[0], &canvas).Get<AwardItemView>();
            EXPECT_EQ(copy->unlockedSprite.get(), bundles.sprite.get()) << "a copy keeps the sprite";
        }
    }
}

}  // namespace
}  // namespace tamrows::client::testing
