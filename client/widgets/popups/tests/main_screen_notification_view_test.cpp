/*
 * Follows main screen banners through their life: queued, shown at an icon, kept open for a
 * duration, then closed so that the queue is free again. The fixture registers a banner template
 * and a main screen with a container; Show queues a banner and returns the view that appears in
 * that container. The tests hold views through ObjectRef, which turns false once the object is
 * destroyed, and count time in frames of 1/60 s. Two further tests cover the choice between a
 * resource and a gift icon, and when a resource count refreshes.
 */
#include "client/widgets/popups/main_screen_notification_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/anim/clip.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using View = MainScreenNotificationViewGenericProgress;

// The main screen in the stack with a banner container on the canvas, an icon the banner points
// at, and the generic banner's template (panel, text, icon, resource group, a 0.25 s open clip).
class BannerViewTest : public PopupTest {
protected:
    // The automatic screen queue is shared state, so it is reset before anything is built and
    // again in the destructor. The text, icon and resource group are added under the template's
    // tooltip panel, which must therefore exist first.
    BannerViewTest() {
        AutoScreens::ResetAll();
        main = &OpenBannerHud();
        target = &Tappable("Icon", 0, -200);
        view = &BannerTemplate<View>("Banner");
        engine::core::SceneObject& panel = view->tooltip->Owner();
        view->text = &world.gui.Object("Text", &panel).Add<LText>();
        view->iconView = &world.gui.Object("Icon", &panel).Add<engine::ui::SpriteImage>();
        view->resourceGroup = &world.gui.Object("Resource", &panel);
        world.Frames();
    }
    // The template is registered by type in a shared map. Its entry is removed here because the
    // object it stands for goes away with this fixture's world.
    ~BannerViewTest() override {
        GUIProvider::LoadedUIElements().erase(typeid(View));
        AutoScreens::ResetAll();
    }
    // Queues a banner at the icon and runs frames until its view is there.
    View* Show() {
        auto banner = std::make_shared<MainScreenNotificationGenericProgress>(target, korv::localization::LString::FromText("Done"), nullptr);
        banner->Show();
        world.Frames(2);
        // Searching the container gives the banner on display and not the template; the result is
        // null if none has appeared within the two frames.
        return main->container->FindInChildren<View>(true);
    }

    BannerHud* main = nullptr;
    engine::core::SceneObject* target = nullptr;
    View* view = nullptr;
};

TEST_F(BannerViewTest, ABannerStaysForItsDurationAfterItsOpenAnimation) {
    struct Case {
        float duration;
        int frames;
        bool alive;
    };
    // 0.25 s of opening is 15 frames; a negative duration closes right after it.
    for (const Case c : {Case{-1, 10, true}, Case{-1, 20, false}, Case{1, 20, true}, Case{1, 80, false}}) {
        SCOPED_TRACE(std::to_string(c.duration) + " s, " + std::to_string(c.frames) + " frames");
        // The duration is set on the template before Show, and the shown banner follows it. With 1
        // s the banner lives about 15 + 60 = 75 frames, so it is alive at 20 and gone at 80.
        view->duration = c.duration;
        const engine::core::ObjectRef<View> shown(Show());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text->text()->Text(), "Done");
        world.Frames(c.frames);
        EXPECT_EQ(static_cast<bool>(shown), c.alive);
        // Two more seconds let even the longest case finish, so the next one starts with a free
        // queue.
        world.Frames(120);
        EXPECT_FALSE(shown);
        EXPECT_TRUE(AutoScreens::CanPushAutoScreen());
    }
}

TEST_F(BannerViewTest, ADisabledBannerDiesAtOnceAndTheQueueGoesOn) {
    const engine::core::ObjectRef<View> shown(Show());
    ASSERT_TRUE(shown);
    world.Frames(20);
    EXPECT_EQ(MainScreenNotificationView::current.Get(), shown.Get());
    main->container->SetActive(false);  // the main screen covered
    // Destruction may wait for the end of the frame, so right after the deactivation the view is
    // either gone already or at least marked as closing.
    EXPECT_TRUE(!shown || shown->closing);
    world.Frames();
    EXPECT_FALSE(shown) << "destroyed in the same frame, without its close animation";
    EXPECT_EQ(MainScreenNotificationView::current.Get(), nullptr);
    // The queue goes on: the next banner shows once the main screen is back.
    main->container->SetActive(true);
    const engine::core::ObjectRef<View> next(Show());
    EXPECT_TRUE(next);
    world.Frames(40, 0.1f);  // the fades still running end before the screens go
}

TEST_F(BannerViewTest, ABannerTheTutorialArrowPointsIntoStaysUntilTheArrowMoves) {
    view->duration = 0.1f;
    const engine::core::ObjectRef<View> shown(Show());
    ASSERT_TRUE(shown);
    // The hook captures this variable by reference, so assigning it later moves the arrow without
    // installing another hook. It starts on the banner's own panel, which is what holds the banner
    // open.
    engine::core::SceneObject* arrow = &shown->tooltip->Owner();
    GuiServices::Current().tutorialRunning = [] { return true; };
    GuiServices::Current().tutorialArrowTarget = [&arrow] { return arrow; };
    // Opening and duration take 0.25 + 0.1 s, about 21 frames; still being there after 120 shows
    // that the arrow keeps it.
    world.Frames(120);
    EXPECT_TRUE(shown);
    arrow = target;
    world.Frames(60);
    EXPECT_FALSE(shown);
}

TEST(GenericProgressBanner, OneStackShowsItselfTwoShowTheGiftIcon) {
    auto global = configs::testing::MakeItem<configs::GlobalConfigs>(0x2001, "GlobalConfigs");
    global->icons.giftIcon = std::make_shared<Icon>();
    configs::testing::LoadedConfigs loaded({global});
    ASSERT_EQ(configs::GlobalConfigs::Instance(), global.get());
    MainScreenNotificationGenericProgress banner(nullptr, nullptr, nullptr);
    // A single stack supplies its own amount. With two, the icon becomes the gift icon from the
    // global configs and the amount text is not touched, so the "5" below is left from this call.
    banner.SetResourceOrGiftbox({ItemStack::Money(5)});
    EXPECT_EQ(banner.resourceAmount->Text(), "5");
    banner.SetResourceOrGiftbox({ItemStack::Money(5), ItemStack::Cash(2)});
    EXPECT_EQ(banner.resourceIcon, global->icons.giftIcon);
    EXPECT_EQ(banner.resourceAmount->Text(), "5") << "the amount stays";
}

TEST_F(PopupTest, AResourceCountEnabledAgainKeepsItsCountUntilTheInventoryChanges) {
    engine::core::SceneObject& object = Tappable("Count");
    auto& widget = object.Add<ResourceCount>();
    widget.count = &world.gui.Object("Text", &object).Add<LText>();
    SetMoney(4);
    widget.SetData(ItemStack::Money(1));
    EXPECT_EQ(widget.count->text()->Text(), "4");
    // The change to 9 happens while the widget is inactive and goes unseen, and enabling it does
    // not read the inventory again. The text stays at 4 until the next change, to 10, arrives
    // while it is active.
    object.SetActive(false);
    SetMoney(9);
    object.SetActive(true);
    EXPECT_EQ(widget.count->text()->Text(), "4");
    SetMoney(10);
    EXPECT_EQ(widget.count->text()->Text(), "10");
}

}  // namespace
}  // namespace tamrows::client::testing
