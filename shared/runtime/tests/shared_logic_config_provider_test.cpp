/*
 * Drives the config provider through whole loads: a test builds small config objects, packs them
 * into bytes, hands those to a provider and then queries it by id and by class. The classes are
 * registered once for the suite, while each test gets a fresh provider. The tests cover repeated
 * ids, null entries, a throwing Init, a validator that aborts the load, and a reload while an
 * older item is still held. The objects a test makes only feed the packer; what the lookups return
 * are separate instances built by the load.
 */
#include "shared/runtime/shared_logic_config_provider.h"

#include <gtest/gtest.h>

#include "shared/framework/configloader/config_loader.h"
#include "shared/framework/configloader/config_loader_builder.h"
#include "shared/framework/configloader/config_packer.h"
#include "shared/framework/core/item_id_extensions.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/runtime/config_types.h"
#include "shared/runtime/reflection_initialization.h"

namespace korv::testing {

// Middle of the class chain that the lookups by class walk. The describe macro lists the base and
// the member, and a member left out of it would be invisible to Boost.Describe.
class LevelConfig : public GameItemBase {
public:
    std::int32_t level = 0;
    BOOST_DESCRIBE_CLASS(LevelConfig, (GameItemBase), (level), (), ())
};

// Two steps below GameItemBase, so one object must be found under three classes: its own,
// LevelConfig and GameItemBase.
class BonusLevelConfig : public LevelConfig {
public:
    std::string bonus;
    BOOST_DESCRIBE_CLASS(BonusLevelConfig, (LevelConfig), (bonus), (), ())
};

// Refers to another item and holds a text and an array of its own.
class LinkedLevelConfig : public LevelConfig {
public:
    std::string note;
    std::vector<std::int32_t> steps;
    std::shared_ptr<LevelConfig> next;
    BOOST_DESCRIBE_CLASS(LinkedLevelConfig, (LevelConfig), (note, steps, next), (), ())
};

// Rejects itself when marked bad.
class CheckedConfig : public GameItemBase, public IValidateConfig {
public:
    bool bad = false;
    // The returned text is the error and nullopt means valid. The text reaches the caller at the
    // end of the exception message: "Object validation failed. bad flag set".
    std::optional<std::string> Validate() const override {
        if (bad) return std::string("bad flag set");
        return std::nullopt;
    }
    BOOST_DESCRIBE_CLASS(CheckedConfig, (GameItemBase), (bad), (), ())
};

class FailingConfig : public GameItemBase {
public:
    // Throws during initialisation, after the object has been built, so the first test can show
    // that the item with id 3 is still found.
    void Init() override { throw std::runtime_error("cannot init"); }
    BOOST_DESCRIBE_CLASS(FailingConfig, (GameItemBase), (), (), ())
};

void RegisterProviderTestTypes(TypeRegistrar& registrar) {
    RegisterConfigBaseTypes(registrar);
    ConfigTypes configs(registrar, "Korv.ProviderTests");
    configs.Type<LevelConfig>("LevelConfig", "korv::testing::LevelConfig");
    configs.Type<BonusLevelConfig>("BonusLevelConfig", "korv::testing::BonusLevelConfig");
    configs.Type<LinkedLevelConfig>("LinkedLevelConfig", "korv::testing::LinkedLevelConfig");
    configs.Type<CheckedConfig>("CheckedConfig", "korv::testing::CheckedConfig");
    configs.Type<FailingConfig>("FailingConfig", "korv::testing::FailingConfig");
}

// Sets only the id and the asset name; other members keep their defaults until the test changes
// them, and Init is not called here.
template <class T>
std::shared_ptr<T> Make(std::int32_t id, std::string name) {
    auto item = std::make_shared<T>();
    item->itemId = static_cast<ItemId>(id);
    item->assetName = std::move(name);
    return item;
}

// Wraps each pointer as a DataAsset whatever its real class, so mixed classes fit in one root
// array. A null pointer is passed on as an entry of its own and not skipped.
std::vector<std::uint8_t> Pack(const std::vector<std::shared_ptr<DataAsset>>& assets) {
    std::vector<ConfigValue> roots;
    for (const auto& asset : assets) roots.push_back(ConfigValueTraits<std::shared_ptr<DataAsset>>::Get(asset));
    return ConfigPacker::Pack(ConfigType::Of<DataAsset>(), roots);
}

class SharedLogicConfigProviderTest : public ::testing::Test {
protected:
    // Google Test runs this once, before the first test of the suite. The registry it fills is
    // shared by the tests, unlike the provider member, which is rebuilt for each of them.
    static void SetUpTestSuite() {
        ReflectionInitialization::RegisterLibrary("Korv.ProviderTests", {"Korv.Core"}, RegisterProviderTestTypes);
        ReflectionInitialization::Initialize();
    }
    SharedLogicConfigProvider provider;
};

TEST_F(SharedLogicConfigProviderTest, IndexesByIdAndByEveryClassOfTheChain) {
    auto first = Make<BonusLevelConfig>(1, "first");
    auto plain = Make<LevelConfig>(2, "plain");
    plain->level = 5;
    auto again = Make<BonusLevelConfig>(1, "again");
    auto failing = Make<FailingConfig>(3, "failing");
    const auto logger = std::make_shared<MemoryLogger>();
    Logger::SetCurrent(logger);
    // Five entries go in: the null one yields no object, and "first" and "again" share id 1. That
    // leaves four objects under three ids, which the counts below rely on.
    const auto locales = provider.LoadConfigsFromPackedStorage(Pack({first, plain, nullptr, again, failing}));
    Logger::SetCurrent(nullptr);
    EXPECT_TRUE(locales.empty());
    // The file still loads, but the id given twice is an error naming both objects.
    EXPECT_TRUE(logger->Contains("Two configs have the item id 1: \"first\" and \"again\"; lookups find \"again\""));

    EXPECT_EQ(provider.GetGameItem(static_cast<ItemId>(1))->assetName, "again");
    // Counts ids (1, 2 and 3), while the class lists count objects. Both objects with id 1
    // therefore stay in All<BonusLevelConfig>, in packing order, and All<GameItemBase> reaches
    // four.
    EXPECT_EQ(provider.AllConfigs().size(), 3u);
    ASSERT_EQ(provider.All<BonusLevelConfig>().size(), 2u);
    EXPECT_EQ(provider.All<BonusLevelConfig>()[0]->assetName, "first");
    EXPECT_EQ(provider.All<LevelConfig>().size(), 3u);
    EXPECT_EQ(provider.All<GameItemBase>().size(), 4u);
    EXPECT_TRUE(provider.All<CheckedConfig>().empty());
    EXPECT_EQ(provider.First<CheckedConfig>(), nullptr);
    EXPECT_EQ(provider.First<LevelConfig>()->assetName, "first");
    // Only "plain" has level 5; the two bonus items keep the default 0, so the predicate has to
    // pass over "first" to reach it.
    EXPECT_EQ(provider.First<LevelConfig>([](const LevelConfig& c) { return c.level == 5; })->assetName, "plain");
    // Only the item the id map holds is initialised; a failing one stays loaded.
    EXPECT_EQ(provider.GetGameItem(static_cast<ItemId>(1))->name(), "again");
    EXPECT_EQ(provider.All<BonusLevelConfig>()[0]->name(), "");
    EXPECT_NE(provider.GetGameItem(static_cast<ItemId>(3)), nullptr);
    // The id is padded with zeros to eight characters, and the key string of the extensions gives
    // the same text.
    EXPECT_EQ(provider.GetGameItem(static_cast<ItemId>(2))->itemIdAsString(), "00000002");
    EXPECT_EQ(ItemIdExtensions::ToKeyString(static_cast<ItemId>(2)), "00000002");

    // Handing back the object already held changes nothing and gives false. A different object
    // with the same id gives true and takes over the id, and the class list still counts three, so
    // an edit adds no fourth entry.
    EXPECT_FALSE(provider.EditorOnlyUpdateGuid(provider.GetGameItem(static_cast<ItemId>(2))));
    EXPECT_TRUE(provider.EditorOnlyUpdateGuid(Make<LevelConfig>(2, "edited")));
    EXPECT_EQ(provider.GetGameItem(static_cast<ItemId>(2))->name(), "edited");
    EXPECT_EQ(provider.All<LevelConfig>().size(), 3u);
}

TEST_F(SharedLogicConfigProviderTest, FailingValidatorAbortsWithItsPosition) {
    // Gives the provider an item with id 7 that must survive the failed load below.
    provider.LoadConfigsFromPackedStorage(Pack({Make<LevelConfig>(7, "kept")}));
    auto good = Make<CheckedConfig>(8, "good");
    auto bad = Make<CheckedConfig>(9, "bad");
    bad->bad = true;
    const std::vector<std::uint8_t> bytes = Pack({good, bad});

    // The position of the bad object in the reference list.
    ConfigLoader loader(bytes);
    // Builds the same bytes a second time outside the provider, so the expected position comes
    // from the loader's own list and not from the exception under test.
    const ConfigLoadResult loaded = loader.BuildObjects();
    std::int32_t badIndex = -1;
    for (std::size_t i = 0; i < loaded.list.size(); ++i) {
        if (const auto* object = std::get_if<ConfigObject>(&loaded.list[i])) {
            // The list can hold values other than objects, which get_if skips, and objects of
            // other classes, for which the null check guards the read of the flag.
            auto* checked = static_cast<CheckedConfig*>(object->type->CastTo(object->instance.get(), ConfigType::Of<CheckedConfig>()));
            if (checked != nullptr && checked->bad) badIndex = static_cast<std::int32_t>(i);
        }
    }
    // Catches both a search that found nothing (-1) and a position of 0, which could not be told
    // from an index that was never set.
    ASSERT_GT(badIndex, 0);

    try {
        provider.LoadConfigsFromPackedStorage(bytes);
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below cannot swallow it.
        FAIL() << "expected a validation failure";
    } catch (const ObjectValidationException& error) {
        EXPECT_STREQ(error.what(), "Object validation failed. bad flag set");
        EXPECT_EQ(error.objectIndex, badIndex);
    }
    // Nothing was indexed: the earlier load stays.
    EXPECT_EQ(provider.GetGameItem(static_cast<ItemId>(7))->assetName, "kept");
    // The item with id 8 is valid, yet it is absent too: one bad object rejects the whole load.
    EXPECT_EQ(provider.GetGameItem(static_cast<ItemId>(8)), nullptr);
}

// A reload while an item of the earlier load is held: the item keeps its whole set readable (its
// text, its array and the item it refers to, which the reload replaced), and the set is freed once
// the item is let go.
TEST_F(SharedLogicConfigProviderTest, HeldItemKeepsItsSetReadableAcrossAReload) {
    auto target = Make<LevelConfig>(11, "target");
    target->level = 7;
    auto linked = Make<LinkedLevelConfig>(12, "linked");
    // At 64 characters the text is too long for the small-string buffer of the common standard
    // libraries, so it lives outside the object and its lifetime is tested as well.
    const std::string note(64, 'n');
    linked->note = note;
    linked->steps = {4, 5, 6};
    linked->next = target;
    provider.LoadConfigsFromPackedStorage(Pack({target, linked}));
    std::shared_ptr<LinkedLevelConfig> held = provider.First<LinkedLevelConfig>();
    ASSERT_NE(held, nullptr);
    // Watches the loaded item without owning it, so it can tell at the end whether anything else
    // still does.
    const std::weak_ptr<LinkedLevelConfig> watch = held;

    auto replacement = Make<LinkedLevelConfig>(12, "replacement");
    replacement->note = "replaced";
    // Uses ids 11 and 12 again, so both items of the first load are replaced in the lookups and
    // only the held pointer leads to them.
    provider.LoadConfigsFromPackedStorage(Pack({Make<LevelConfig>(11, "other"), replacement}));
    ASSERT_EQ(provider.First<LinkedLevelConfig>()->note, "replaced");
    EXPECT_EQ(provider.GetGameItem(static_cast<ItemId>(11))->assetName, "other");

    EXPECT_EQ(held->note, note);
    EXPECT_EQ(held->steps, (std::vector<std::int32_t>{4, 5, 6}));
    ASSERT_NE(held->next, nullptr);
    EXPECT_EQ(held->next->assetName, "target");
    EXPECT_EQ(held->next->level, 7);
    held.reset();
    // Holds only if the provider kept no reference of its own to the replaced item.
    EXPECT_TRUE(watch.expired());
}

TEST_F(SharedLogicConfigProviderTest, RootMustBeAnArrayOfDataAssetsAndMissingFileFails) {
    ConfigLoaderBuilder builder;
    // The bytes form a readable file whose root is a string, so the load fails on the type of the
    // root and not on parsing.
    builder.EmitReturn(builder.GetStringIndex(std::string_view("not an array")));
    EXPECT_THROW(provider.LoadConfigsFromPackedStorage(builder.Bytes()), InvalidCastException);
    EXPECT_THROW(provider.LoadConfigsFromFile("/nonexistent/configs.bin"), std::filesystem::filesystem_error);
}

}  // namespace korv::testing
