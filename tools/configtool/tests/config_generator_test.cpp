/*
 * Generates config objects for the registered classes, packs them once for the whole suite and
 * checks the result from three sides. The first test reads the generator's own reports of classes
 * and fields it could not handle. The second loads the bytes through the game's provider, compares
 * each loaded root with the generated one field by field, and checks that the singletons point at
 * the loaded objects. The third repacks the bytes by way of objects, a JSON document and JSON
 * text, and expects identical bytes each time. The tests share the generated roots and bytes, so
 * none of them may change either.
 */
#include "tools/configtool/config_generator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <boost/json/serialize.hpp>

#include "shared/configs/catalog/core/global_configs.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/configs/catalog/core/request_settings.h"
#include "shared/configs/catalog/core/update_app_actions.h"
#include "shared/configs/catalog/ingame_action_ref.h"
#include "shared/configs/catalog/world/exchange_collections.h"
#include "shared/configs/catalog/world/orderboard.h"
#include "shared/configs/catalog/world/plane_data.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/offers/main_offers.h"
#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_packer.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/config_types.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_logic_config_provider.h"
#include "shared/profile/tamrows_shared_logic.h"
#include "shared/startup/shared_logic_registration.h"
#include "tools/configtool/config_json.h"
#include "tools/configtool/schema_listing.h"

namespace tamrows::tools {
namespace {

using korv::ConfigValue;

// Keeps the errors the provider logs while it initialises.
class ErrorLog final : public korv::ILogger {
public:
    void Log(std::string_view) override {}
    void LogWarning(std::string_view) override {}
    void LogError(std::string_view text) override { errors.emplace_back(text); }
    // Exceptions join the same list as errors, so either kind fails the test that reads it.
    void LogException(const std::exception& error) override { errors.emplace_back(error.what()); }
    std::vector<std::string> errors;
};

// The client's tutorial scenarios and in-game actions, which configs reference by their bases.
class StandInTutorial : public configs::TutorialScenarioRef {
public:
    BOOST_DESCRIBE_CLASS(StandInTutorial, (configs::TutorialScenarioRef), (), (), ())
};
// The overrides do no real work: a fixed route, an already completed task and an event handler
// that ignores its arguments.
class StandInAction : public configs::IngameActionRef {
public:
    std::string Route() const override { return "open"; }
    korv::Task<void> ExecuteBase(const std::vector<std::string>&) override { return korv::Task<void>::Completed(); }
    void SendEvent(const std::string&, const std::string&) override {}
    BOOST_DESCRIBE_CLASS(StandInAction, (configs::IngameActionRef), (), (), ())
};

void RegisterClientStandIns() {
    korv::ReflectionInitialization::RegisterLibrary("Tamrows.TestClient", {"Korv.Core", "Tamrows.Shared"}, [](korv::TypeRegistrar& registrar) {
        korv::ConfigTypes configs(registrar, "Tamrows.TestClient");
        configs.Type<StandInTutorial>("StandInTutorial", "tamrows::tools::StandInTutorial");
        configs.Type<StandInAction>("StandInAction", "tamrows::tools::StandInAction");
    });
}

// Fields that initialisation derives from others: the item name is the asset name, and a pattern
// clothing's pattern icons are composed from its icons.
bool DerivedByInit(const std::string& field) {
    // Names are matched in full, with the class in front of the field, so a field of the same name
    // in another class is still compared.
    return field == "GameItemBase._name" || field == "ClothingData.patternIcon" || field == "ClothingData.patternIconMale";
}

class ConfigGeneratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Both registrations have to come before Initialize, and generation comes after it,
        // because the generator works from the registered types. Packing is last since it needs
        // the generated roots.
        RegisterSharedLogic();
        RegisterClientStandIns();
        korv::ReflectionInitialization::Initialize();
        generated_ = new GeneratedConfigs(GenerateConfigs());
        bytes_ = new std::vector<std::uint8_t>(PackGenerated(generated_->roots));
    }
    static void TearDownTestSuite() {
        // The suite owns both objects through raw pointers, created once before the first test and
        // freed once after the last. They are null until set-up assigns them, so deleting them is
        // harmless if set-up stopped early.
        delete generated_;
        delete bytes_;
    }
    static GeneratedConfigs* generated_;
    static std::vector<std::uint8_t>* bytes_;
};
GeneratedConfigs* ConfigGeneratorTest::generated_ = nullptr;
std::vector<std::uint8_t>* ConfigGeneratorTest::bytes_ = nullptr;

// Every registered concrete class gets an object with every field set: the failures list the classes
// no object could be made of and the fields the generator cannot fill.
TEST_F(ConfigGeneratorTest, MakesEveryConcreteClassWithEveryFieldSet) {
    for (const std::string& name : generated_->uncovered) ADD_FAILURE() << "no object made of " << name;
    for (const std::string& problem : generated_->problems) ADD_FAILURE() << problem;
    // Guards against an almost empty run: with no roots, the loops over them in the next test
    // would compare nothing.
    EXPECT_GT(generated_->roots.size(), 20u);
}

TEST_F(ConfigGeneratorTest, LoadsThroughTheProviderInitialisesAndReadsBackAsWritten) {
    auto log = std::make_shared<ErrorLog>();
    // The recorder is installed just before the load and taken off right after it, so the list
    // holds what was logged during loading and initialisation. Each entry becomes a separate
    // failure, and the test carries on to the comparisons.
    korv::Logger::SetCurrent(log);
    // Loaded by the game's shared-logic object, as a host loads it: the holders that read the
    // loaded configuration (HomeSceneData.NormalHomeScene, the world singletons) look there.
    korv::SharedLogicConfigProvider& provider = TamrowsSharedLogic::Instance().configs;
    const auto others = provider.LoadConfigsFromPackedStorage(*bytes_);
    korv::Logger::SetCurrent(nullptr);
    for (const std::string& error : log->errors) ADD_FAILURE() << "initialisation: " << error;

    // One root per class, so the loaded roots are found by class.
    std::unordered_map<const korv::ConfigType*, ConfigValue> loadedByType;
    const auto add = [&](korv::DataAsset* asset, const std::shared_ptr<void>& owner) {
        // typeid on the dereferenced pointer gives the object's actual class, not DataAsset. An
        // ASSERT inside this lambda leaves only the lambda, so the loops below go on with the next
        // asset.
        const korv::ConfigType* type = korv::ConfigType::ById(typeid(*asset));
        ASSERT_NE(type, nullptr);
        // dynamic_cast to void* finds the start of the complete object, which may differ from the
        // address of its DataAsset base. The new shared_ptr points there but shares ownership with
        // the asset's owner, so the object lives as long as this map entry. A second asset of the
        // same class would replace the first.
        loadedByType[type] = ConfigValue::MakeObject(type, std::shared_ptr<void>(owner, dynamic_cast<void*>(asset)), true);
    };
    for (const auto& item : provider.AllConfigs()) add(item.get(), item);
    for (const auto& asset : others) add(asset.get(), asset);
    std::vector<ConfigValue> loaded;
    for (const ConfigValue& root : generated_->roots) {
        const auto it = loadedByType.find(root.type);
        ASSERT_NE(it, loadedByType.end()) << ListingName(*root.type) << " was not loaded";
        // Filled in the order of the generated roots, so index i means the same class in both
        // lists. The assertion above ends the test on a missing class, which keeps the lists from
        // drifting apart.
        loaded.push_back(it->second);
    }
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const auto written = FieldTexts(generated_->roots[i], generated_->roots);
        const auto read = FieldTexts(loaded[i], loaded);
        // Driven by the written fields: one that is absent after loading makes at throw, while one
        // found only in the loaded object goes unnoticed.
        for (const auto& [field, text] : written) {
            if (DerivedByInit(field)) continue;
            EXPECT_EQ(read.at(field), text) << ListingName(*loaded[i].type) << ": " << field;
        }
    }

    // The singletons published themselves.
    const auto object = [&](const korv::ConfigType& type) { return loadedByType.at(&type).object.get(); };
    // Each row pairs a class with a way to fetch its published instance. The lambdas return const
    // void*, which lets unrelated classes share one table and makes the check below one of
    // identity: an equal copy would fail, and so would a null instance.
    const struct {
        const char* name;
        const korv::ConfigType& type;
        std::function<const void*()> instance;
    } singletons[] = {
        {"GlobalConfigs", korv::ConfigType::Of<configs::GlobalConfigs>(), [] { return configs::GlobalConfigs::Instance(); }},
        {"NotificationConfig", korv::ConfigType::Of<configs::NotificationConfig>(), [] { return configs::NotificationConfig::Instance(); }},
        {"UpdateAppActions", korv::ConfigType::Of<configs::UpdateAppActions>(), [] { return configs::UpdateAppActions::Instance(); }},
        {"SpeculativeRequestConfig", korv::ConfigType::Of<configs::SpeculativeRequestConfig>(),
         [] { return configs::SpeculativeRequestConfig::Instance(); }},
        {"WebTokensConfig", korv::ConfigType::Of<configs::WebTokensConfig>(), [] { return configs::WebTokensConfig::Instance(); }},
        {"TelemetryConfig", korv::ConfigType::Of<configs::TelemetryConfig>(), [] { return &configs::TelemetryConfig::Instance(); }},
        // The one generated home scene is marked as the default one.
        {"HomeSceneData.NormalHomeScene", korv::ConfigType::Of<configs::HomeSceneData>(),
         [] { return configs::HomeSceneData::NormalHomeScene().get(); }},
        {"PlaneData", korv::ConfigType::Of<configs::PlaneData>(), [] { return configs::PlaneData::Instance().get(); }},
        {"OrderboardData", korv::ConfigType::Of<configs::OrderboardData>(), [] { return configs::OrderboardData::Instance().get(); }},
        {"ExchangeCollectionData", korv::ConfigType::Of<configs::ExchangeCollectionData>(),
         [] { return configs::ExchangeCollectionData::Instance().get(); }},
        {"ResearchStationData", korv::ConfigType::Of<configs::ResearchStationData>(),
         [] { return configs::ResearchStationData::Instance().get(); }},
        {"MainOffers", korv::ConfigType::Of<configs::MainOffers>(), [] { return configs::MainOffers::Instance(); }},
    };
    for (const auto& singleton : singletons) EXPECT_EQ(singleton.instance(), object(singleton.type)) << singleton.name;
    // Compares addresses, so the current balance has to be the very object held by GlobalConfigs,
    // not one with equal values.
    EXPECT_EQ(&IEconomyBalance::Current(), &configs::GlobalConfigs::Instance()->balance());
}

TEST_F(ConfigGeneratorTest, DumpThenPackGivesTheSameBytes) {
    korv::ConfigLoader loader(*bytes_);
    const korv::ConfigLoadResult result = loader.BuildObjects();
    // Repacks the loaded objects without any JSON. If this passes and the next check fails, the
    // difference comes from the JSON conversion rather than from the loader or packer.
    EXPECT_EQ(PackGenerated(korv::RootObjects(result)), *bytes_);
    EXPECT_EQ(PackJson(DumpPacked(*bytes_)), *bytes_);
    // Through the text, as the tool writes and reads it: a dump nests objects where they are first
    // referenced, deeper than a plain JSON reader's default limit.
    EXPECT_EQ(PackJsonText(boost::json::serialize(DumpPacked(*bytes_)), "dump.json"), *bytes_);
}

}  // namespace
}  // namespace tamrows::tools
