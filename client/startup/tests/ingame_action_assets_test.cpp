/*
 * Loads the action system from an in-memory bundle provider and checks which assets reach the
 * route table. The test builds the catalogue text and the map of asset texts in step, so that a
 * name leads to a GUID and the GUID to a text to decode. The provider is installed in the Bundler
 * before the action system is created and initialised, since Init takes its assets from there.
 */
#include "client/startup/ingame_action_assets.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_catalog.h"
#include "client/startup/home_scene_loading_pack.h"
#include "client/startup/ingame_action_kinds.h"
#include "client/startup/ingame_actions.h"
#include "client/startup/tests/support/startup_fixture.h"

namespace tamrows::client::testing {
namespace {

using quarnel::bundler::Asset;

// A provider over asset files held as texts by GUID, read by a loader with this library's kinds,
// and a "Resources" catalogue naming them.
class AssetFilesProvider final : public quarnel::bundler::BundlerProvider {
public:
    AssetFilesProvider(std::string catalogue, std::map<std::string, std::string> files)
        : catalogue_(Asset::Of(quarnel::bundler::BundlerCatalog::FromJson(catalogue))), files_(std::move(files)) {
        // Assets are decoded on each LoadAsset call, so the kinds have to be registered before the
        // first load. The loader already exists here, because members are initialised before the
        // constructor body runs.
        RegisterStartupAssetKinds(*loader_);
    }
    std::string ClassName() const override { return "AssetFilesProvider"; }
    korv::Task<> Initialize() override { return korv::Task<>::Completed(); }
    korv::Task<Asset> LoadAsset(const std::string& guid, bool) override {
        const auto found = files_.find(guid);
        if (found == files_.end()) {
            // An unknown GUID gives a faulted task and not a throw from the call, so the failure
            // shows up where the result is taken.
            return korv::Task<Asset>::FromException(std::make_exception_ptr(std::runtime_error("no asset " + guid)));
        }
        return korv::Task<Asset>::FromResult(loader_->Decode(found->second));
    }
    korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>> LoadScene(const std::string& guid,
                                                                         quarnel::bundler::SceneLoadMode) override {
        return korv::Task<std::shared_ptr<quarnel::bundler::LoadedScene>>::FromException(
            std::make_exception_ptr(std::runtime_error("no scene " + guid)));
    }
    Asset FindManifest(std::string_view name, bool (*isType)(const Asset&), std::string_view) override {
        // The caller's type check must accept the catalogue as well. The right name with another
        // type gives an empty Asset, just as an unknown name does.
        return name == "Resources" && isType(catalogue_) ? catalogue_ : Asset();
    }
    void Dispose() override {}
    bool ReferenceExists(const std::string& guid) override { return files_.contains(guid); }

private:
    std::shared_ptr<quarnel::bundler::DirectoryBundleLoader> loader_ = std::make_shared<quarnel::bundler::DirectoryBundleLoader>();
    Asset catalogue_;
    std::map<std::string, std::string> files_;
};

class IngameActionAssetsTest : public StartupTest {
protected:
    void TearDown() override {
        // The system is reached through a static Instance(), so a new one is made here to keep the
        // loaded actions out of later tests.
        IngameActions::CreateSystem();
        StartupTest::TearDown();
    }
};

TEST_F(IngameActionAssetsTest, ActionAssetsOfTheFolderLoadByKind) {
    // Every kind once under "Actions/", a second "cart" asset, and an action outside the folder.
    std::string references;
    std::map<std::string, std::string> files;
    const auto add = [&](const std::string& name, std::string_view kind) {
        // The GUID is the number of files so far: g0, g1 and so on. It stays unique because each
        // call adds one file.
        const std::string guid = "g" + std::to_string(files.size());
        references += std::string(references.empty() ? "" : ",") + R"({"name":")" + name + R"(","guid":")" + guid + R"("})";
        // Only the part after the slash becomes the asset name, so "Actions/SecondCart" is named
        // "SecondCart". Without a slash, npos + 1 wraps to 0 and the whole name is kept.
        files[guid] = R"({"type":")" + std::string(kind) + R"(","name":")" + name.substr(name.find('/') + 1) + R"("})";
    };
    for (std::string_view kind : IngameActionKinds()) add("Actions/" + std::string(kind), kind);
    // This comes after the loop over the kinds, so it is the later of the two cart assets and the
    // one expected to lose the route.
    add("Actions/SecondCart", "IngameActionCartEventScreen");
    add("Popups/Update", "IngameActionShowUpdate");
    auto provider = std::make_shared<AssetFilesProvider>(R"({"references":[)" + references + "]}", files);
    (void)quarnel::bundler::Bundler::Initialize(provider);

    IngameActions::CreateSystem();
    IngameActions::Instance()->Init();

    struct Route {
        std::string route;
        std::string assetName;
    };
    std::vector<Route> loaded;
    for (const auto& [route, action] : IngameActions::Instance()->actionsByRoute()) loaded.push_back({route, action->assetName});
    // The rows are in alphabetical order of route, because the loop below compares them by index
    // with the iteration order of the route table.
    const std::vector<Route> expected{{"battlepass", "IngameActionBattlePassScreen"},
                                      {"cart", "IngameActionCartEventScreen"},
                                      {"expedition", "IngameActionExpeditionScreen"},
                                      {"gotoeventlocation", "IngameActionGotoEventLocation"},
                                      {"pointattimergift", "IngameActionPointAtTimerGift"},
                                      {"tutorial", "IngameActionRunTutorial"},
                                      {"update", "IngameActionShowUpdate"},
                                      {"xsollaweb", "IngameActionGotoXsolla"}};
    // This has to stop the test on a mismatch, as the loop indexes loaded up to the size of
    // expected.
    ASSERT_EQ(loaded.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(loaded[i].route, expected[i].route);
        EXPECT_EQ(loaded[i].assetName, expected[i].assetName) << "each kind makes its own class, named by its file";
    }
    EXPECT_TRUE(logger->Contains("[IngameActions] Duplicate action with route 'cart'"));
    EXPECT_NE(std::dynamic_pointer_cast<IngameActionExpeditionScreen>(IngameActions::Instance()->actionsByRoute().at("expedition")),
              nullptr);
}

}  // namespace
}  // namespace tamrows::client::testing
