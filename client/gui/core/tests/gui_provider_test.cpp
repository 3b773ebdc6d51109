#include <gtest/gtest.h>

#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/frame_schedule.h"

namespace tamrows::client::testing {
namespace {

class TemplateView : public UIObject {};

class GUIProviderTest : public ::testing::Test {
protected:
    ScreenWorld world;
};

// Missing types fail with their simple names, each releasing the lock and the load count.
TEST_F(GUIProviderTest, MissingTypesFailAndReleaseLockAndLoadCount) {
    struct Case {
        std::function<korv::Task<void>()> show;
        std::string message;
    };
    const Case cases[] = {
        {[] { return UIScreen<>::ShowRaw<ScreenA>().ShowTaskUntyped(); }, "UIScreen does not exist: ScreenA"},
        {[] { return GUIProvider::GetUI<TemplateView>(nullptr, {}, false, true, {}).ShowTaskUntyped(); },
         "Blueprint does not exist: TemplateView"},
    };
    for (const Case& c : cases) {
        auto task = c.show();
        ASSERT_TRUE(task.IsFaulted());
        try {
            task.GetResult();
        } catch (const korv::IOException& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_TRUE(world.Logged(c.message));
        EXPECT_FALSE(world.controller->locked());
        EXPECT_EQ(world.controller->uiLoadingCount(), 0);
    }
}

// A request during the first 100 seconds of unscaled time queues no collection; the first one
// after queues exactly one, and the next check is due 100 seconds later.
TEST_F(GUIProviderTest, CollectionChecksAreRateLimited) {
    auto& a = world.LoadedScreen<ScreenA>("A");
    world.Frames(1, 99);
    (void)UIScreen<>::ShowRaw<ScreenA>();
    EXPECT_EQ(FrameSchedule::Get().currentFrameActions().size(), 0u);
    a.Close();
    world.Frames(1, 2);
    (void)UIScreen<>::ShowRaw<ScreenA>();
    (void)UIScreen<>::ShowRaw<ScreenA>();
    EXPECT_EQ(FrameSchedule::Get().currentFrameActions().size(), 1u);
    EXPECT_GT(GUIProvider::nextGc, 199);
}

// Routine collections unload what was unused for 300 seconds; forced ones whatever is not in use.
TEST_F(GUIProviderTest, CollectionKeepsScenesInUse) {
    auto& a = world.LoadedScreen<ScreenA>("A");
    const engine::core::ObjectRef<ScreenA> aRef(&a);
    (void)UIScreen<>::ShowRaw<ScreenA>();
    a.Close();
    world.Frames(1, 299);
    GUIProvider::Gc(false);
    EXPECT_TRUE(aRef);
    world.Frames(1, 1.5f);
    GUIProvider::Gc(false);
    world.Frames();
    EXPECT_FALSE(aRef);
    EXPECT_TRUE(world.Logged("Unloading scene scene "));
    EXPECT_TRUE(world.Logged(" due to GC"));
    EXPECT_FALSE(GUIProvider::LoadedUIElements().contains(typeid(ScreenA)));

    // Forced: a stacked screen covered by a fading deactivation (its object inactive) and a scene
    // with an active root stay; an unused scene goes.
    auto& bottom = world.LoadedScreen<ScreenB>("Bottom");
    bottom.fade = true;
    (void)UIScreen<>::ShowRaw<ScreenB>();
    world.Frames();
    auto& top = world.LoadedScreen<ScreenC>("Top");
    (void)UIScreen<>::ShowRaw<ScreenC>();
    bottom.Deactivate(true);
    world.Frames();
    EXPECT_FALSE(bottom.Owner().ActiveSelf());
    const engine::core::ObjectRef<ScreenA> unused(&world.LoadedScreen<ScreenA>("Unused"));
    const engine::core::ObjectRef<ScreenB> bottomRef(&bottom);
    const engine::core::ObjectRef<ScreenC> topRef(&top);
    GUIProvider::Gc(true);
    world.Frames();
    EXPECT_TRUE(bottomRef);
    EXPECT_TRUE(topRef);
    EXPECT_FALSE(unused);
}

// After a skin change, collecting the older scene keeps the newer screen cached.
TEST_F(GUIProviderTest, CollectingAnOlderSkinKeepsTheNewerScreen) {
    auto& older = world.LoadedScreen<ScreenA>("Older");
    const engine::core::SceneHandle olderScene = older.Owner().Scene();
    auto& newer = world.LoadedScreen<ScreenA>("Newer");
    newer.skinReference = AssetReference<>(korv::Guid::NewGuid());
    GUIProvider::UnloadScene(olderScene, typeid(ScreenA));
    ASSERT_TRUE(GUIProvider::LoadedUIElements().contains(typeid(ScreenA)));
    EXPECT_EQ(GUIProvider::LoadedUIElements()[typeid(ScreenA)].Get(), &newer);
}

// A cached template is copied under the container for each request.
TEST_F(GUIProviderTest, CachedTemplateIsCopiedUnderTheContainer) {
    auto& templ = world.gui.Object("Template").Add<TemplateView>();
    GUIProvider::LoadedUIElements()[typeid(TemplateView)] = &templ;
    auto& container = world.gui.Object("Container");
    const auto ready = GUIProvider::GetUI<TemplateView>(&container, {}, false, false, {});
    ASSERT_NE(ready.result.Get(), nullptr);
    EXPECT_NE(ready.result.Get(), &templ);
    EXPECT_EQ(ready.result->Owner().Parent(), &container);
}

}  // namespace
}  // namespace tamrows::client::testing
