/*
 * Checks how configs are identified, found and initialised: packed and text ids of components,
 * lookups by id and class, container ownership and singleton instances. Objects from MakeItem and
 * MakeComponent stand alone until a LoadedConfigs takes them; loading then gives container
 * elements their owner and index, runs their Init and publishes singletons. Tests therefore fill a
 * container before loading it and keep the LoadedConfigs in scope for as long as they look things
 * up. Lookups report a miss as null or as an exception, depending on the flag passed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "shared/configs/catalog/drop_table.h"
#include "shared/configs/catalog/exception_extensions.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/prerequisites_exception.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/shared_logic_exception.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::configs {
namespace {

using testing::LoadedConfigs;
using testing::MakeComponent;
using testing::MakeItem;
using testing::OtherComponent;
using testing::TestComponent;
using testing::TestContainer;

// Passing the class itself as the template argument gives each singleton class its own Instance.
class SingleConfig : public GameItemSingleton<SingleConfig> {
public:
    BOOST_DESCRIBE_CLASS(SingleConfig, (GameItemSingleton<SingleConfig>), (), (), ())
};

// Declared ahead because the alias below names the class before its definition. The alias also
// hides the comma between the base's two template arguments, which the describe macro would take
// as a separator between bases.
class SingleContainer;
using SingleContainerBase = GameItemContainerSingleton<SingleContainer, TestComponent>;
class SingleContainer : public SingleContainerBase {
public:
    BOOST_DESCRIBE_CLASS(SingleContainer, (SingleContainerBase), (), (), ())
};

// A component that records whether its container was already published when it was owned.
class WitnessComponent : public TestComponent {
public:
    // False by default, so the test also fails if Init never runs.
    bool sawInstance = false;
    void Init() override { sawInstance = SingleContainer::Instance() != nullptr; }
};

// Elements keep the order of the given file ids, so an element's position and its file id are
// independent. They have no owner until the container is loaded.
std::shared_ptr<TestContainer> ContainerWith(std::int32_t id, std::vector<std::int32_t> fileIds) {
    auto container = MakeItem<TestContainer>(id, "container");
    for (std::int32_t fileId : fileIds) container->elements.push_back(MakeComponent(fileId, "c" + std::to_string(fileId)));
    return container;
}

TEST(GameItemComponentTest, PacksFileIdHighAndUnsignedOwnerIdLow) {
    auto positive = ContainerWith(5, {3});
    auto negative = ContainerWith(-2, {7});
    LoadedConfigs configs({positive, negative});

    EXPECT_EQ(GameItemComponent::Pack(positive->elements[0].get()), 3LL * (1LL << 32) + 5);
    const std::int64_t packed = GameItemComponent::Pack(negative->elements[0].get());
    // The owner id -2 enters the low half as unsigned 0xFFFFFFFE, giving 34359738366. Added as a
    // signed number it would borrow from the high half and turn file id 7 into 6.
    EXPECT_EQ(packed, 7LL * (1LL << 32) + 0xFFFFFFFELL);
    EXPECT_EQ(GameItemComponent::Unpack(packed), negative->elements[0]);
    // Unpacking turns the low half back into a signed id.
    EXPECT_EQ(GameItemComponent::Unpack(packed)->owner->itemId, static_cast<korv::ItemId>(-2));
    // Null and 0 stand for each other in both directions, so a packed 0 never names a component.
    EXPECT_EQ(GameItemComponent::Pack(nullptr), 0);
    EXPECT_EQ(GameItemComponent::Unpack(0), nullptr);
    // The container exists but holds no element 9; item 6 is not loaded.
    EXPECT_EQ(GameItemComponent::Unpack(9LL * (1LL << 32) + 5), nullptr);
    EXPECT_EQ(GameItemComponent::Unpack(3LL * (1LL << 32) + 6), nullptr);
}

TEST(GameItemComponentTest, PackingAnOrphanFails) {
    const auto orphan = MakeComponent(4, "lost");
    try {
        // Never placed in a loaded container, the component has no owner id to pack. The error
        // uses its name, as there is no full id to show.
        GameItemComponent::Pack(orphan.get());
        FAIL() << "an orphan packed";
    } catch (const korv::NotSupportedException& error) {
        EXPECT_STREQ(error.what(), "GameItemComponent lost is orphaned");
    }
}

TEST(GameItemComponentTest, TextIdsAndLookupByTextId) {
    auto container = ContainerWith(42, {5, 0});
    LoadedConfigs configs({container});

    // Item 42 is written as eight hex digits, 0000002A, followed by a dot and the file id. File id
    // 0 is written as None.
    EXPECT_EQ(container->elements[0]->id(), "0000002A.5");
    EXPECT_EQ(container->elements[1]->id(), "0000002A.None");
    EXPECT_EQ(container->elements[0]->displayName(), "TestComponent 5");
    EXPECT_EQ(container->elements[0]->sourceId(), 42);
    EXPECT_EQ(container->elements[0]->sourceExtra(), 5);

    // The last argument chooses between an exception and null when the lookup fails.
    EXPECT_EQ(GameData::Get<TestComponent>("0000002A.5", true), container->elements[0]);
    // A missing element is not an error, a missing container is.
    EXPECT_EQ(GameData::Get<TestComponent>("0000002A.3", true), nullptr);
    EXPECT_EQ(GameData::Get<TestComponent>("0000002A.3", false), nullptr);
    EXPECT_THROW(GameData::Get<TestComponent>("0000002B.3", true), GameDataException);
    EXPECT_EQ(GameData::Get<TestComponent>("0000002B.3", false), nullptr);
    // A key shorter than 8 characters is item None.
    EXPECT_EQ(GameData::Get<TestComponent>("2A.5", false), nullptr);
    // The container resolves, but "x" is not a number. That is a format error, not a missing
    // config.
    EXPECT_THROW(GameData::Get<TestComponent>("0000002A.x", true), korv::FormatException);
    try {
        // Without any item part the text is rejected as malformed, with a message different from
        // that of an id that is not found.
        GameData::Get<TestComponent>(".5", true);
        FAIL();
    } catch (const GameDataException& error) {
        EXPECT_STREQ(error.what(), "Invalid id format: '.5'");
    }
    // No dot separates the item from the element; with the flag off this gives null.
    EXPECT_EQ(GameData::Get<TestComponent>("00000002A5", false), nullptr);
}

TEST(GameDataTest, ItemOfAnotherClassIsNotFound) {
    LoadedConfigs configs({MakeItem<ItemData>(42, "wood")});
    EXPECT_NE(GameData::Get<ItemData>(static_cast<korv::ItemId>(42)), nullptr);
    try {
        // The id is loaded but belongs to an ItemData. A class mismatch counts as a miss, and the
        // message names the requested class.
        GameData::Get<DropTable>(static_cast<korv::ItemId>(42), true);
        FAIL() << "an item config was returned as a drop table";
    } catch (const GameDataException& error) {
        EXPECT_STREQ(error.what(), "DropTable id:0000002A not found in configs");
    }
    EXPECT_EQ(GameData::Get<DropTable>(static_cast<korv::ItemId>(42), false), nullptr);
    EXPECT_EQ(GameData::All<ItemData>().size(), 1u);
    EXPECT_TRUE(GameData::All<DropTable>().empty());
    EXPECT_EQ(GameData::First<ItemData>([](const ItemData& item) { return item.sheetName() == "wood"; })->itemId,
              static_cast<korv::ItemId>(42));
}

// Holds only if earlier tests in the same process left nothing loaded when their LoadedConfigs
// went out of scope.
TEST(GameDataTest, EveryLookupMissesWithoutConfigs) {
    EXPECT_EQ(GameData::Get<ItemData>(static_cast<korv::ItemId>(42), false), nullptr);
    EXPECT_TRUE(GameData::All<ItemData>().empty());
    // Leaving out the flag means a miss throws.
    EXPECT_THROW(GameData::Get<ItemData>(static_cast<korv::ItemId>(42)), GameDataException);
}

TEST(GameItemTest, EqualityFollowsTheItemId) {
    const auto a = MakeItem<ItemData>(7);
    // A separate object with the same id: equality compares ids, not addresses, and needs no
    // loaded configs.
    const auto b = MakeItem<ItemData>(7);
    const auto c = MakeItem<ItemData>(8);
    EXPECT_TRUE(GameItem::Equals(a.get(), b.get()));
    EXPECT_FALSE(GameItem::Equals(a.get(), c.get()));
    EXPECT_FALSE(GameItem::Equals(a.get(), nullptr));
    EXPECT_TRUE(GameItem::Equals(nullptr, nullptr));
    // The hash is the id itself, so equal items also hash equally.
    EXPECT_EQ(a->GetHashCode(), 7);
    EXPECT_EQ(ToItemId(nullptr), korv::ItemId::None);
}

TEST(GameItemTest, ConverterReadsAndWritesTextIds) {
    const auto item = MakeItem<ItemData>(0x2A);
    LoadedConfigs configs({item});
    const GameItemConverter converter;
    EXPECT_EQ(converter.To(item), "0000002A");
    EXPECT_EQ(converter.To(nullptr), "");
    struct Case {
        const char* text;
        bool found;
    };
    // Only the first 8 characters count; a shorter text or an unloaded id gives null.
    const Case cases[] = {{"0000002A", true}, {"0000002A.3", true}, {"0000002B", false}, {"2A", false}};
    for (const Case& c : cases) EXPECT_EQ(converter.From(c.text) == item, c.found) << c.text;
}

TEST(GameItemContainerTest, InitOwnsElementsAndCachesTypeLists) {
    auto container = MakeItem<TestContainer>(11, "container");
    // File ids 1 to 3 sit at positions 0 to 2, so mixing up file id and index would show. The
    // middle element is of another class for the type queries below.
    container->elements = {MakeComponent(1), MakeComponent<OtherComponent>(2), MakeComponent(3)};
    LoadedConfigs configs({container});

    for (std::size_t i = 0; i < container->elements.size(); ++i) {
        EXPECT_EQ(container->elements[i]->owner, container.get());
        EXPECT_EQ(container->elements[i]->index, static_cast<std::int32_t>(i));
        // Loading must initialise each element exactly once.
        EXPECT_EQ(container->elements[i]->initCount, 1);
    }
    EXPECT_EQ(container->id(), "0000000B");
    const auto& others = container->GetComponents<OtherComponent>();
    // Equal addresses show that the second query returns the same cached list instead of building
    // a new one.
    EXPECT_EQ(&others, &container->GetComponents<OtherComponent>());
    ASSERT_EQ(others.size(), 1u);
    // OtherComponent also counts as a TestComponent, so this list holds all three elements.
    EXPECT_EQ(container->GetComponents<TestComponent>().size(), 3u);
    EXPECT_EQ(container->GetComponent<OtherComponent>(), others[0]);
    // Element 1 exists but is not an OtherComponent, so the typed lookup gives null.
    EXPECT_EQ(container->GetComponent<OtherComponent>(static_cast<korv::FileId>(1)), nullptr);
    // The index operator takes a file id, not a position: file id 3 is the element at position 2.
    EXPECT_EQ((*container)[static_cast<korv::FileId>(3)], container->elements[2]);
}

TEST(GameItemSingletonTest, InstancesArePublishedAtInit) {
    auto single = MakeItem<SingleConfig>(1);
    auto container = MakeItem<SingleContainer>(2);
    // Kept under its own type so that sawInstance can be read after the load.
    auto witness = std::make_shared<WitnessComponent>();
    witness->fileId = static_cast<korv::FileId>(1);
    container->elements.push_back(witness);
    LoadedConfigs configs({single, container});
    EXPECT_EQ(SingleConfig::Instance(), single.get());
    EXPECT_EQ(SingleContainer::Instance(), container.get());
    // The container has to publish itself before it initialises its elements, so that a
    // component's Init can already use Instance.
    EXPECT_TRUE(witness->sawInstance);
}

// A later load replaces the instance; destroying an object that is no longer published leaves the
// newer one alone, and destroying the published one leaves null rather than a freed object.
TEST(GameItemSingletonTest, DestroyingThePublishedObjectClearsTheInstance) {
    auto older = MakeItem<SingleConfig>(1);
    auto olderContainer = MakeItem<SingleContainer>(3);
    auto newer = MakeItem<SingleConfig>(2);
    auto newerContainer = MakeItem<SingleContainer>(4);
    LoadedConfigs configs({older, olderContainer});
    configs.Reload({newer, newerContainer});
    // The reload has dropped its references, so these resets destroy the older objects. Their
    // destructors must clear Instance only when it still points at themselves.
    older.reset();
    olderContainer.reset();
    EXPECT_EQ(SingleConfig::Instance(), newer.get());
    EXPECT_EQ(SingleContainer::Instance(), newerContainer.get());

    // Unloading first leaves the local pointers as the last owners, so the resets below really
    // destroy the published objects.
    configs.Reload({});
    newer.reset();
    newerContainer.reset();
    EXPECT_EQ(SingleConfig::Instance(), nullptr);
    EXPECT_EQ(SingleContainer::Instance(), nullptr);
}

TEST(ConfigErrorsTest, FailAndPrerequisitesCarryTheirErrorTypes) {
    const auto item = MakeItem<ItemData>(1);
    try {
        // Throws by itself; reaching the next line means that it returned.
        ExceptionExtensions::Fail(item.get(), "Not enough room");
        FAIL();
    } catch (const korv::AssertionException& error) {
        EXPECT_EQ(error.errorType(), korv::ErrorType::Assert);
        EXPECT_STREQ(error.what(), "Not enough room");
    }
    const PrerequisitesException prerequisites("Level 5");
    EXPECT_EQ(prerequisites.errorType(), korv::ErrorType::PrerequisitesError);
    // The constructor puts the prefix before the given text.
    EXPECT_STREQ(prerequisites.what(), "Prerequisites not met: Level 5");
    // A default timestamp counts as ready, even with no item or file id.
    EXPECT_NO_THROW(ExceptionExtensions::ThrowIfNotReady(korv::Timestamp{}, korv::ItemId::None, korv::FileId::None));
}

}  // namespace
}  // namespace tamrows::configs
