#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_catalog.h"
#include "client/bundles/bundler_provider.h"
#include "client/engine_bridge/async_operation_awaiter.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/engine_seams.h"
#include "client/kernel/frame_schedule.h"
#include "shared/framework/core/io_exception.h"

namespace tamrows::client::testing {

// A screen and a template type the catalogue names, each authored in a package scene of its own.
class CatalogueScreen final : public UIScreen<> {
public:
    BOOST_DESCRIBE_CLASS(CatalogueScreen, (), (), (), ())
};
class CatalogueTemplate final : public UIObject {
public:
    BOOST_DESCRIBE_CLASS(CatalogueTemplate, (), (), (), ())
};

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

// Once the application is ending, a request opens nothing: the screen stays closed and the
// promise's close task is complete at once, so a flow resumed by the scenes' destruction ends
// rather than waiting for a screen nothing will ever close.
TEST_F(GUIProviderTest, NothingOpensOnceTheApplicationIsEnding) {
    auto& a = world.LoadedScreen<ScreenA>("A");
    Engine::SetQuitting(true);
    const GUIPromise<ScreenA> promise = UIScreen<>::ShowRaw<ScreenA>();
    EXPECT_TRUE(promise.CloseTask().IsCompleted());
    EXPECT_FALSE(a.Owner().ActiveSelf());
    EXPECT_TRUE(world.Logged("[GUIProvider] The application is ending:"));
    Engine::SetQuitting(false);
    (void)UIScreen<>::ShowRaw<ScreenA>();
    EXPECT_TRUE(a.Owner().ActiveSelf());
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

constexpr const char* kScreenGuid = "6b1f0e2a-9c4d-4e8f-8a7b-3c2d1e0f9b01";
constexpr const char* kTemplateGuid = "6b1f0e2a-9c4d-4e8f-8a7b-3c2d1e0f9b02";

std::string ScenePath(const char* guid) { return std::string("Scenes/") + guid + ".scene"; }

// The package: the two types' scenes (the template kept active as authored, so the provider's
// hiding shows) and the project listing them.
engine::assets::BundleContents CataloguePackage() {
    engine::assets::BundleContents contents;
    contents.scenes.push_back({"Scenes/Boot.scene", R"({"objects":[]})"});
    contents.scenes.push_back({ScenePath(kScreenGuid),
                               R"({"objects":[{"id":1,"name":"Catalogue screen","active":true,"components":[{"type":"CatalogueScreen","id":2}]}]})"});
    contents.scenes.push_back({ScenePath(kTemplateGuid),
                               R"({"objects":[{"id":1,"name":"Catalogue template","active":true,"components":[{"type":"CatalogueTemplate","id":2}]}]})"});
    std::string list;
    for (const auto& scene : contents.scenes) list += (list.empty() ? "\"" : ",\"") + scene.path + "\"";
    contents.assets.push_back({"project.json", "project", R"({"layers":["Default","UI"],"scenes":[)" + list + "]}"});
    return contents;
}

// A provider whose singletons catalogue names both types and whose scenes are the package's,
// counting the scene loads it starts.
class CatalogueProvider final : public quarnel::bundler::BundlerProvider {
public:
    CatalogueProvider() {
        const auto singletons = quarnel::bundler::BundlerSingletons::FromJson(
            std::string(R"({"references":[{"name":")") + quarnel::bundler::FullTypeName<CatalogueScreen>() + R"(","guid":")" +
            kScreenGuid + R"("},{"name":")" + quarnel::bundler::FullTypeName<CatalogueTemplate>() + R"(","guid":")" +
            kTemplateGuid + R"("}]})");
        singletons->Initialize();
        singletons_ = quarnel::bundler::Asset::Of(singletons);
    }
    std::vector<std::string> loads;

    std::string ClassName() const override { return "CatalogueProvider"; }
    korv::Task<> Initialize() override { return korv::Task<>::Completed(); }
    korv::Task<quarnel::bundler::Asset> LoadAsset(const std::string&, bool) override {
        return korv::Task<quarnel::bundler::Asset>::FromResult(quarnel::bundler::Asset());
    }
    korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>> LoadScene(const std::string& guidRef,
                                                                         quarnel::bundler::SceneLoadMode) override {
        const std::string guid = guidRef;
        loads.push_back(guid);
        engine::assets::SceneLoad load = GuiContext::Current().scenes().LoadAsync(ScenePath(guid.c_str()), engine::assets::SceneLoadMode::Additive);
        co_await AsyncOperationAwaiter(load.op);
        if (!load.scene || !load.scene->valid()) throw korv::IOException("Scene " + guid + " did not load");
        auto loaded = std::make_shared<quarnel::bundler::LoadedScene>();
        loaded->name = guid;
        loaded->path = ScenePath(guid.c_str());
        co_return loaded;
    }
    quarnel::bundler::Asset FindManifest(std::string_view name, bool (*isType)(const quarnel::bundler::Asset&), std::string_view) override {
        return name == "Singletons" && isType(singletons_) ? singletons_ : quarnel::bundler::Asset();
    }
    void Dispose() override {}
    bool ReferenceExists(const std::string& guid) override { return guid == kScreenGuid || guid == kTemplateGuid; }

private:
    quarnel::bundler::Asset singletons_;
};

class GUIProviderCatalogueTest : public ::testing::Test {
protected:
    GUIProviderCatalogueTest() {
        world.gui.host().Types().Component<CatalogueScreen>("CatalogueScreen");
        world.gui.host().Types().Component<CatalogueTemplate>("CatalogueTemplate");
        (void)quarnel::bundler::Bundler::Initialize(provider);
    }
    ~GUIProviderCatalogueTest() override { quarnel::bundler::Bundler::Reset(); }
    template <class T>
    T* Await(const GUIPromise<T>& promise) {
        korv::Task<T*> task = promise.ShowTask();
        world.gui.engine.FramesUntil([&] { return task.IsCompleted(); }, "the UI load");
        return task.GetResult();
    }

    ScreenWorld world{CataloguePackage()};
    std::shared_ptr<CatalogueProvider> provider = std::make_shared<CatalogueProvider>();
};

// A preloaded template whose scene is loaded already is taken at once: the promise is ready in
// the same call, with no screen lock and no UI load counted.
TEST_F(GUIProviderCatalogueTest, APreloadedTemplateWhoseSceneIsLoadedIsTakenAtOnce) {
    // The template's scene loaded beforehand (as a preloading step would), its type not yet known
    // to the provider.
    const auto load = quarnel::bundler::Bundler::LoadScene(kTemplateGuid, quarnel::bundler::SceneLoadMode::Additive);
    world.gui.engine.FramesUntil([&] { return load.IsCompleted(); }, "the template scene");
    ASSERT_NE(quarnel::bundler::Bundler::FindLoadedScene(kTemplateGuid), nullptr);
    ASSERT_FALSE(GUIProvider::LoadedUIElements().contains(typeid(CatalogueTemplate)));
    engine::core::SceneObject& container = world.gui.Object("Container");
    int initialized = 0;
    const GUIPromise<CatalogueTemplate> promise = GUIProvider::GetUI<CatalogueTemplate>(
        &container, [&](CatalogueTemplate&) { ++initialized; }, true, true, {});
    ASSERT_NE(promise.result.Get(), nullptr) << "ready in the same call";
    EXPECT_EQ(promise.result->Owner().Parent(), &container);
    EXPECT_EQ(initialized, 1);
    EXPECT_FALSE(world.controller->locked());
    EXPECT_EQ(world.controller->uiLoadingCount(), 0);
    const CatalogueTemplate* templ = dynamic_cast<const CatalogueTemplate*>(GUIProvider::LoadedUIElements()[typeid(CatalogueTemplate)].Get());
    ASSERT_NE(templ, nullptr);
    EXPECT_FALSE(templ->Owner().ActiveSelf()) << "the template waits inactive";
    EXPECT_EQ(provider->loads.size(), 1u) << "its scene was loaded once";
}

// Requests for one type while its scene loads share that load: the scene is loaded and its screens
// registered once, every request gets the instance (a template copy each, under its own
// container), and the shown screen ends up open.
TEST_F(GUIProviderCatalogueTest, RequestsInFlightForOneTypeShareOneLoad) {
    engine::core::SceneObject& first = world.gui.Object("First");
    engine::core::SceneObject& second = world.gui.Object("Second");
    const GUIPromise<CatalogueTemplate> a = GUIProvider::GetUI<CatalogueTemplate>(&first, {}, false, false, {});
    const GUIPromise<CatalogueTemplate> b = GUIProvider::GetUI<CatalogueTemplate>(&second, {}, false, false, {});
    ASSERT_EQ(a.result.Get(), nullptr) << "still loading";
    CatalogueTemplate* copyA = Await(a);
    CatalogueTemplate* copyB = Await(b);
    ASSERT_NE(copyA, nullptr);
    ASSERT_NE(copyB, nullptr);
    EXPECT_EQ(copyA->Owner().Parent(), &first);
    EXPECT_EQ(copyB->Owner().Parent(), &second);

    const GUIPromise<CatalogueScreen> shown = UIScreen<>::ShowRaw<CatalogueScreen>();
    const GUIPromise<CatalogueScreen> again = GUIProvider::GetUI<CatalogueScreen>(nullptr, {}, false, true, {});
    CatalogueScreen* screen = Await(shown);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Await(again), screen);
    world.Frames(10);
    EXPECT_TRUE(screen->visible()) << "no second registration hid the screen being opened";
    EXPECT_TRUE(screen->IsFullyOpened());
    EXPECT_EQ(provider->loads, (std::vector<std::string>{kTemplateGuid, kScreenGuid})) << "each scene loaded once";
    EXPECT_FALSE(world.controller->locked());
    EXPECT_EQ(world.controller->uiLoadingCount(), 0);
}

}  // namespace
}  // namespace tamrows::client::testing
