/*
 * Checks how reward stacks turn into flying icons over the overlay canvas, and which sound a drop
 * plays. The fixture fills global slots with an icon template, a generic drop sound, a category
 * with its own sound and a set of fly targets holding at most a money counter. One test calls
 * SpawnReward and counts the playing UI sources; the other lets SpawnRewards fill a plan, which
 * Show then turns into icon views.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/gui/core/tests/support/screen_world.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/presentation_services.h"
#include "client/presentation/reward_icons.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/world/audio_collections.h"
#include "shared/economy/economy_balance.h"

namespace tamrows::client {
namespace {

using configs::CurrencyType;
using configs::ItemStack;

// Only the money counter: every other stack finds no target.
class MoneyOnly final : public IItemFlyTargets {
public:
    bool mainScreenOnStack() const override { return true; }
    ItemDropViewFlyTarget* CounterTarget(Counter counter) override { return counter == Counter::Money ? money : nullptr; }
    // While this is null, even money has no target.
    ItemDropViewFlyTarget* money = nullptr;
};

class RewardIconsTest : public ::testing::Test {
protected:
    RewardIconsTest() {
        IEconomyBalance::SetCurrent(std::make_shared<testing::NoIconBalance>());
        screens.controller->overayCanvas = &world.Object("Overlay");
        // The template waits inactive, as templates do.
        auto& templ = world.Object("ItemDrop");
        templ.SetActive(false);
        auto& view = templ.Add<ItemDropView>();
        view.icon = &world.Object("Icon", &templ).Add<engine::ui::SpriteImage>();
        content.itemDrop = &view;
        itemsDrop = std::make_shared<configs::SoundCollection>();
        // With a single entry, a pick from the collection can give only this clip.
        itemsDrop->collection.entries.push_back({generic, 1});
        content.itemsDrop = itemsDrop;
        PresentationServices::Current().globalContent = [this]() -> const PresentationContent& { return content; };
        PresentationServices::Current().flyTargets = [this]() -> IItemFlyTargets* { return &targets; };
        RewardSpawner::GetCategory() = [this](const ItemStack&) -> const ItemCategoryParameters& { return category; };
        category.customDropSound = custom.guid();
        audio = &testing::AddMainAudio(world);
    }
    // The slots are global and their lambdas capture this fixture, so they are put back before it
    // goes. GetCategory is replaced separately by a lambda that captures nothing and returns the
    // empty category.
    ~RewardIconsTest() override {
        IEconomyBalance::SetCurrent(nullptr);
        PresentationServices::Reset();
        RewardSpawner::GetCategory() = [](const ItemStack&) -> const ItemCategoryParameters& { return ItemCategoryParameters::Empty; };
    }
    int UiPlaying(const AssetReference<AudioClip>& clip) const {
        int playing = 0;
        for (const auto& source : audio->ui) playing += source && source->playing() && source->clip == library.Loaded(clip)->clip;
        return playing;
    }

    // Declared before world, which refers into it.
    testing::ScreenWorld screens;
    testing::GuiWorld& world = screens.gui;
    // Must precede the two clip references, whose initialisers create their clips in it.
    testing::ClipLibrary library;
    // Five seconds keep the sounds of earlier spawns playing, so the counts add up across frames.
    AssetReference<AudioClip> custom = library.Clip("custom", 5);
    AssetReference<AudioClip> generic = library.Clip("generic", 5);
    std::shared_ptr<configs::SoundCollection> itemsDrop;
    PresentationContent content;
    ItemCategoryParameters category;
    MoneyOnly targets;
    MainAudio* audio = nullptr;
};

TEST_F(RewardIconsTest, ASecondDropSpawnInAFramePlaysTheGenericSoundNeverTheCustomOne) {
    auto& from = world.Object("chest");
    RewardIcons::SpawnReward(ItemStack::Currency(CurrencyType::Money, 5), from, nullptr, RewardSpawnAnimation::Drop);
    RewardIcons::SpawnReward(ItemStack::Currency(CurrencyType::Money, 5), from, nullptr, RewardSpawnAnimation::Drop);
    // No frame lies between the two spawns; a count of 1 here means the second one did not take
    // the category's sound.
    EXPECT_EQ(UiPlaying(custom), 1);
    EXPECT_EQ(UiPlaying(generic), 1);
    world.Frames(1);
    RewardIcons::SpawnReward(ItemStack::Currency(CurrencyType::Money, 5), from, nullptr, RewardSpawnAnimation::Drop);
    EXPECT_EQ(UiPlaying(custom), 2) << "the next frame's first drop plays the category's sound again";
}

TEST_F(RewardIconsTest, IconsAreOverlayCopiesAndAStackWithoutATargetKeepsThePreviousOne) {
    auto& money = world.Object("money counter").Add<ItemDropViewFlyTarget>();
    targets.money = &money;
    auto& from = world.Object("chest");
    from.SetPosition({400, 300, 0});
    RewardSpawnPlan plan;
    // The order matters: money finds its counter first, and experience, finding none, takes over
    // that target.
    RewardSpawner::SpawnRewards({ItemStack::Currency(CurrencyType::Money, 5), ItemStack::Experience(3)},
                                engine::math::Vector2{400, 300}, nullptr, RewardSpawnAnimation::Drop, plan);
    const auto views = RewardIcons::Show(plan);
    ASSERT_EQ(views.size(), 2u);
    for (ItemDropView* view : views) {
        EXPECT_EQ(view->Owner().Parent(), screens.controller->overayCanvas.Get());
        EXPECT_EQ(view->flyTarget.Get(), &money) << "experience has no counter here: it keeps the money counter";
        // No frame has run since Show, so the icon is still at the spawn point.
        EXPECT_EQ(view->Owner().Position().x, 400);
        ASSERT_TRUE(view->icon);
        // If the reference still pointed into the template, all icons would share one image.
        EXPECT_EQ(view->icon->Owner().Parent(), &view->Owner()) << "the copy's own image";
        EXPECT_TRUE(view->Owner().ActiveInHierarchy());
        ASSERT_NE(view->fake, nullptr);
    }
    EXPECT_EQ(views[1]->stack, ItemStack::Experience(3));
    // A fixed target wins for every icon.
    auto& fixed = world.Object("fixed").Add<ItemDropViewFlyTarget>();
    // Show leaves the plan usable, so the same one is shown again with the fixed target.
    const auto fixedViews = RewardIcons::Show(plan, &fixed);
    ASSERT_EQ(fixedViews.size(), 2u);
    EXPECT_EQ(fixedViews[0]->flyTarget.Get(), &fixed);
    EXPECT_EQ(fixedViews[1]->flyTarget.Get(), &fixed);
}

}  // namespace
}  // namespace tamrows::client
