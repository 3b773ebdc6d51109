/*
 * Checks the small world views that show an icon with an amount and a stage number. The views are
 * wired by hand from labels and images on the widget canvas, filled through SetData, then read
 * back from those parts. One test adds an asset loader to follow a stack's icon from its guid to
 * the image.
 */
#include "client/widgets/world_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/widgets/tests/support/widget_world.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using korv::localization::LString;

class WorldViewsTest : public WidgetTest {
protected:
    WorldIconView& IconView() {
        engine::core::SceneObject& object = world.gui.Object("WorldIcon", &canvas);
        auto& view = object.Add<WorldIconView>();
        view.image = &world.gui.Object("Image", &object).Add<engine::ui::SpriteImage>();
        view.amount = &world.gui.Object("Amount", &object).Add<LText>();
        return view;
    }
    // Tells a label that was given no text at all from one holding an empty text.
    static std::string Shown(const LText& label) {
        const auto& text = label.text();
        return text == nullptr ? "<none>" : text->ToString();
    }
};

TEST_F(WorldViewsTest, IconViewShowsTheAmountOnlyWithAText) {
    const engine::render::Sprite sprite;
    WorldIconView& view = IconView();
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the sprite as an
        // argument. They exercise the different SetData forms.
        void (*set)(WorldIconView&, const engine::render::Sprite&);
        bool amountShown;
        std::string amount;
        bool spriteSet;
    };
    // The order matters, as all cases share one view: the second expects the "12" left by the
    // first, and the fourth the "3" left by the third.
    const Case cases[] = {
        {"a stack of 12 coins", [](WorldIconView& v, const engine::render::Sprite&) { v.SetData(ItemStack::Money(12)); }, true, "12",
         false},
        {"a sprite alone", [](WorldIconView& v, const engine::render::Sprite& s) { v.SetData(&s); }, false, "12", true},
        {"a sprite and a text", [](WorldIconView& v, const engine::render::Sprite& s) { v.SetData(std::pair{&s, LString::FromInt(3)}); },
         true, "3", true},
        {"an icon alone", [](WorldIconView& v, const engine::render::Sprite&) { v.SetData(std::shared_ptr<Icon>()); }, false, "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared each time, so a sprite set by an earlier case cannot satisfy the check below.
        view.image->sprite = nullptr;
        c.set(view, sprite);
        EXPECT_EQ(view.amount->Owner().ActiveSelf(), c.amountShown);
        EXPECT_EQ(Shown(*view.amount), c.amount) << "a hidden amount keeps its last text";
        if (c.spriteSet) {
            EXPECT_EQ(view.image->sprite, &sprite);
        }
    }
}

// A stack shows its kind's icon, loaded as a sprite, with its amount as the text.
TEST_F(WorldViewsTest, IconViewOfTwelveCoinsShowsTheCoinIconAndTwelve) {
    const std::string coinGuid = "00000000-0000-0000-0000-00000000c012";
    balance->moneyIcon = std::make_shared<Icon>(korv::Guid::Parse(coinGuid));
    const auto coin = std::make_shared<engine::render::Sprite>();
    std::vector<std::string> loaded;
    // The loader holds references to this test's locals, so it is removed again before they go out
    // of scope.
    AssetLoading::SetLoader([&](const korv::Guid& guid, std::type_index, bool) {
        loaded.push_back(guid.ToString());
        return korv::Task<std::shared_ptr<void>>::FromResult(std::static_pointer_cast<void>(coin));
    });
    WorldIconView& view = IconView();
    view.SetData(ItemStack::Money(12));
    // The load completes at once, but a frame is run before the image is checked.
    world.Frames(1);
    AssetLoading::SetLoader({});
    // Comparing the whole list also proves that the icon was requested exactly once. Both guids go
    // through ToString, so the spelling of the literal does not matter.
    EXPECT_EQ(loaded, (std::vector<std::string>{korv::Guid::Parse(coinGuid).ToString()})) << "the coins' icon is loaded";
    EXPECT_EQ(view.image->sprite, coin.get());
    EXPECT_TRUE(view.amount->Owner().ActiveSelf());
    EXPECT_EQ(Shown(*view.amount), "12");
}

TEST_F(WorldViewsTest, StageViewShowsTheNumber) {
    engine::core::SceneObject& object = world.gui.Object("Stage", &canvas);
    auto& view = object.Add<WorldStageView>();
    view.stage = &world.gui.Object("Label", &object).Add<LText>();
    view.SetData(4);
    EXPECT_EQ(Shown(*view.stage), "4");
}

}  // namespace
}  // namespace tamrows::client::testing
