/*
 * Drives the decor popup and the item view that opens it, on a scene the fixture builds by hand.
 * Both tests share one decor record, held by the fixture and registered in the loaded configs. The
 * first rewrites that record's rewards and charges and binds it again to the open screen; the
 * second wraps it in a stack, taps the view and looks for the screen. Frames run between a request
 * and the lookup to let the controller show the screen.
 */
#include "client/widgets/popups/decor_info_screen.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/item_stack_view_with_decor_preview.h"
#include "client/widgets/ui_blueprint_view.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/localization/ilkey.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;

// The decor screen as its scene builds it: a header, the decor's view, a bonus group with a
// reward list and the bonus text.
class DecorInfoScreenTest : public PopupTest {
protected:
    DecorInfoScreenTest() {
        // Answers a load with a finished task holding null, so a view can start loading without a
        // real asset. The loader is set through a static call and would outlive the fixture, hence
        // the reset in the destructor.
        AssetLoading::SetLoader([](const korv::Guid&, std::type_index, bool) {
            return korv::Task<std::shared_ptr<void>>::FromResult(std::shared_ptr<void>());
        });
        screen = &Screen<DecorInfoScreen>("Decor", [this](DecorInfoScreen& s, engine::core::SceneObject& o) {
            s.header = &world.gui.Object("Header", &o).Add<LText>();
            engine::core::SceneObject& view = world.gui.Object("View", &o);
            view.Add<engine::ui::UiRect>();
            s.decorView = &view.Add<UIBlueprintView>();
            engine::core::SceneObject& bonus = world.gui.Object("Bonus", &o);
            s.bonusGroup = &bonus;
            s.bonusText = &world.gui.Object("Text", &bonus).Add<LText>();
            engine::core::SceneObject& list = world.gui.Object("List", &bonus);
            s.bonusView.view = &AddRead<ItemStackView>(world.gui.Object("Reward", &list));
        });
        // Member initialisers run before this body, so the record already exists here; the
        // reference gives the first test a guid to compare with what the view loads.
        decor->view = AssetReference<ObjectTemplate>(korv::Guid::Parse("00000000-0000-0000-0000-00000000dec0"));
    }
    ~DecorInfoScreenTest() override { AssetLoading::SetLoader({}); }

    std::shared_ptr<configs::PlayerDecorData> decor = configs::testing::MakeItem<configs::PlayerDecorData>(0x905, "Fountain");
    // Declared after the record because its initialiser reads it; members are built in declaration
    // order.
    configs::testing::LoadedConfigs loaded{{decor}};
    DecorInfoScreen* screen = nullptr;
};

TEST_F(DecorInfoScreenTest, TheBonusGroupShowsOnlyWithChargeRewardsAndTheTextFollowsTheCharges) {
    struct Case {
        const char* name;
        std::vector<ItemStack> rewards;
        std::int32_t charges;
        bool bonus;
        const char* text;
    };
    // Rewards alone decide the group: 2 charges without a reward keep it hidden, and the null text
    // is then not compared. Charges pick the text: 0 gives the plain sentence, 2 the one with [0],
    // [1] and [2], which stay unfilled because debugValue() is read instead of the formatted text.
    const Case cases[] = {
        {"no charge rewards", {}, 2, false, nullptr},
        {"rewards but no charges", {ItemStack::Money(3)}, 0, true, "Чудесный декор для твоей фермы"},
        {"rewards and charges", {ItemStack::Money(3), ItemStack::Cash(1)}, 2, true, "[2] приносит награду каждые [0] всего [1] раз"},
    };
    (void)DecorInfoScreen::Show(decor);
    world.Frames(3);
    DecorInfoScreen* shown = world.controller->GetScreenNow<DecorInfoScreen>();
    ASSERT_EQ(shown, screen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decor->chargeRewards = c.rewards;
        decor->charges = c.charges;
        shown->SetData(decor);
        EXPECT_EQ(shown->decor, decor);
        EXPECT_TRUE(shown->decorView->loading == ObjectTemplateReference(decor->view.assetGuid)) << "the decor's object is loaded";
        EXPECT_EQ(shown->bonusGroup->ActiveSelf(), c.bonus);
        if (c.bonus) {
            EXPECT_EQ(shown->bonusView.itemsCount(), static_cast<int>(c.rewards.size()));
            ASSERT_NE(shown->bonusText->text(), nullptr);
            ASSERT_NE(shown->bonusText->text()->keySource(), nullptr);
            EXPECT_EQ(shown->bonusText->text()->keySource()->debugValue(), c.text);
        }
    }
    world.Frames(40, 0.1f);  // the fades still running end before the screens go
}

TEST_F(DecorInfoScreenTest, ThePreviewViewOffersTheScreenForADecorStackOnly) {
    engine::core::SceneObject& object = world.gui.Object("Stack", &canvas);
    auto& view = object.Add<ItemStackViewWithDecorPreview>();
    view.decorPreviewButton = &world.gui.Object("Preview", &object);
    struct Case {
        const char* name;
        ItemStack stack;
        bool preview;
    };
    const Case cases[] = {{"a decor", ItemStack::Special(decor.get(), 1), true}, {"coins", ItemStack::Money(5), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetData(c.stack);
        EXPECT_EQ(view.decorPreviewButton->ActiveSelf(), c.preview);
        engine::ui::PointerData click;
        view.OnPointerClick(click);
        world.Frames(3);
        DecorInfoScreen* shown = world.controller->GetScreenNow<DecorInfoScreen>();
        EXPECT_EQ(shown != nullptr, c.preview);
        if (shown != nullptr) {
            EXPECT_EQ(shown->decor, decor);
            // The coins case runs next and expects no screen, so this one must be gone before the
            // loop goes on.
            shown->Close();
            world.Frames(60);
        }
    }
}

}  // namespace
}  // namespace tamrows::client::testing
