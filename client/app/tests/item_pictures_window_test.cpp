// The build shop and the inventory as a player opens them over the packed sample's home in the
// client's window: the shop on its first page with cards to buy, the inventory with the held
// stacks side by side, every card showing a picture of its own (no blank square) and every text
// resolved.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/app/tests/support/screen_window_run.h"
#include "client/screens/home/hud/inventory_screen.h"
#include "client/screens/home/tools/shop_screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/sprite_image.h"
#include "engine/window/window_platform.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

// What the open screen's cards show, read each frame it is up (the last read is kept).
struct CardPictures {
    std::size_t cards = 0;
    std::size_t blank = 0;
    std::set<const engine::render::Sprite*> pictures;
    // Where the pictures stand on the screen, rounded to pixels: cards laid over each other share one.
    std::set<std::pair<long, long>> places;

    void Read(const std::vector<engine::ui::SpriteImage*>& images) {
        cards = images.size();
        blank = 0;
        pictures.clear();
        places.clear();
        for (engine::ui::SpriteImage* image : images) {
            const engine::render::Sprite* sprite = image != nullptr ? image->ActiveSprite() : nullptr;
            if (sprite == nullptr) ++blank;
            else pictures.insert(sprite);
            if (image != nullptr) places.emplace(std::lround(image->Owner().Position().x), std::lround(image->Owner().Position().y));
        }
    }
};

// One screen: how to open it, its object with the pictures of its visible cards once it is open
// (null until then), and texts it must show.
struct PictureCase {
    std::string name;
    std::function<void()> open;
    std::function<engine::core::SceneObject*(CardPictures&)> shown;
    std::vector<std::string> texts;
};

std::vector<PictureCase> PictureCases() {
    return {
        {"shop", [] { (void)ShopScreen::Show(); },
         [](CardPictures& pictures) -> engine::core::SceneObject* {
             engine::core::SceneObject* top = testing::TopScreen<ShopScreen>();
             if (top == nullptr) return nullptr;
             std::vector<engine::ui::SpriteImage*> images;
             for (ShopItemView* card : ScreenController::Current<ShopScreen>()->shopItems.Elements()) {
                 if (card == nullptr || !card->Owner().ActiveInHierarchy()) continue;
                 ShopItemViewIcon* icon = card->icon.Get();
                 images.push_back(icon != nullptr ? icon->iconView.Get() : nullptr);
             }
             pictures.Read(images);
             return top;
         },
         {"Bench", "Pavilion"}},
        {"inventory", [] { InventoryScreen::Show(); },
         [](CardPictures& pictures) -> engine::core::SceneObject* {
             engine::core::SceneObject* top = testing::TopScreen<InventoryScreen>();
             if (top == nullptr) return nullptr;
             std::vector<engine::ui::SpriteImage*> images;
             for (InventoryItemView* card : ScreenController::Current<InventoryScreen>()->list.Elements()) {
                 if (card != nullptr && card->Owner().ActiveInHierarchy()) images.push_back(card->icon.Get());
             }
             pictures.Read(images);
             return top;
         },
         {}},
    };
}

class ItemPicturesWindowTest : public testing::ScreenWindowTest {
protected:
    ItemPicturesWindowTest() : ScreenWindowTest("item-pictures-window") {}
};

TEST_P(ItemPicturesWindowTest, TheScreenShowsEachCardWithAPictureOfItsOwn) {
    std::string why;
    if (!engine::window::WindowPlatform::DisplayAvailable(&why)) GTEST_SKIP() << "no display: " << why;
    const PictureCase c = PictureCases().at(GetParam());
    const fs::path shot = folder / (c.name + ".png");
    CardPictures pictures;
    const testing::ScreenWindowRun run = testing::RunScreenInWindow(
        folder, shot, [&] { c.open(); return true; }, [&] { return c.shown(pictures); });
    ASSERT_EQ(run.result.exitCode, 0) << run.result.failure;
    ASSERT_NE(run.shownAt, 0u) << "the screen never came";
    EXPECT_GT(pictures.cards, 0u) << "the screen shows no card";
    EXPECT_EQ(pictures.blank, 0u) << "cards without a picture";
    EXPECT_EQ(pictures.pictures.size(), pictures.cards) << "cards share a picture";
    EXPECT_EQ(pictures.places.size(), pictures.cards) << "cards lie over each other";
    // TAMROWS_ITEM_PICTURES_SCREENSHOTS names a folder to keep the pictures in, for a look at them.
    testing::ExpectScreenDrawn(run, c.texts, shot, "TAMROWS_ITEM_PICTURES_SCREENSHOTS");
}

INSTANTIATE_TEST_SUITE_P(Screens, ItemPicturesWindowTest, ::testing::Range<std::size_t>(0, 2),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return PictureCases().at(info.param).name; });

}  // namespace
}  // namespace tamrows::client
