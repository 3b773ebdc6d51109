/*
 * Checks how the progress record of an event run is stored and how its component slots and
 * tutorial bits behave. A record is filled in memory and serialized, its raw document is inspected
 * element by element, and it is then read back, which needs the event loaded in the configs to
 * turn stored ids into objects again. The slot test works on a bare record and changes only its
 * state between requests.
 */
#include <gtest/gtest.h>

#include "shared/configs/live/events/game_event_progress.h"
#include "shared/configs/live/events/game_event_startups.h"
#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/abtests/payment_facts.h"
#include "shared/configs/live/expeditions/complete_node.h"
#include "shared/configs/live/expeditions/scene_object_token.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/tests/support/stored_document.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;
using tamrows::testing::StoredDocument;
using tamrows::testing::StoredElement;

class GameEventProgressTest : public testing::EventTest {
protected:
    GameEventProgressTest() : EventTest(Timestamp(1000)) {}
};

// The stored record: its fields by name and BSON type, the slots keyed by the decimal file id,
// the start-up as a packed component id; read back, the slots give their typed storage again.
TEST_F(GameEventProgressTest, StoredFormReadsBackFieldByField) {
    auto chain = testing::MakeComponent<ChainGameEventStartup>(3, "chain");
    auto event = testing::MakeEvent(0x100, {chain});
    configs.Reload({event});

    GameEventProgress record;
    record.key = event;
    // Must be set before the slot is requested below: an inactive record returns null for a
    // missing slot, and that result is dereferenced at once.
    record.state = GameEventProgressState::Active;
    record.timeStart = Timestamp(500);
    record.relaunchId = 7;
    record.tutorialMask = 6;
    record.GetComponentStorage(chain->fileId)->GetOrCreateNew<ChainGameEventStartup::ChainStartupStorage>().eventDuration =
        Duration(3 * 3600);
    record.extra.GetOrCreateNew<AdminGameEventStartupData>().endTime = Timestamp(900);
    record.startup = chain;
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(record);

    const StoredDocument stored(bytes);
    // The comparison covers order as well as names and types, so adding, renaming, moving or
    // retyping a stored field fails here.
    EXPECT_EQ(stored.Elements(), (std::vector<StoredElement>{{"key", BSON_TYPE_INT32},
                                                             {"state", BSON_TYPE_INT32},
                                                             {"timeStart", BSON_TYPE_INT32},
                                                             {"relaunchId", BSON_TYPE_INT32},
                                                             {"tutorialMask", BSON_TYPE_INT32},
                                                             {"comps", BSON_TYPE_DOCUMENT},
                                                             {"extra", BSON_TYPE_DOCUMENT},
                                                             {"startup", BSON_TYPE_INT64}}));
    // The event is stored as its item id and not as an object, and the state as its number.
    // Renumbering the states would change the meaning of records already stored.
    EXPECT_EQ(stored.Int32({}, "key"), 0x100);
    EXPECT_EQ(stored.Int32({}, "state"), 10);
    EXPECT_EQ(stored.Elements({"comps"}), (std::vector<StoredElement>{{"3", BSON_TYPE_DOCUMENT}}));
    EXPECT_EQ(stored.Int32({"comps", "3"}, "eventDuration"), 3 * 3600);
    EXPECT_EQ(stored.Int32({"extra"}, "endTime"), 900);

    GameEventProgress read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    EXPECT_EQ(read.key, event);
    // The packed id leads back to the very component that was loaded, so the comparison is between
    // pointers.
    EXPECT_EQ(read.startup, std::static_pointer_cast<GameEventStartup>(chain));
    // The end combines three restored parts: the start time, the start-up and the duration in its
    // slot, giving 500 + 10800 = 11300.
    EXPECT_EQ(read.timeEnd(), Timestamp(500 + 3 * 3600));
    EXPECT_EQ(read.extra.TryGetPtr<AdminGameEventStartupData>()->endTime, Timestamp(900));
}

// Request payloads and records are described inside their class; a description written in the
// struct-at-namespace form inside the body compiles but leaves the serializer without members.
static_assert(boost::describe::has_describe_members<GameEventStartParameters>::value);
static_assert(boost::describe::has_describe_members<Interact>::value);
static_assert(boost::describe::has_describe_members<InteractWithComponent>::value);
static_assert(boost::describe::has_describe_members<CompleteNode>::value);
static_assert(boost::describe::has_describe_members<SceneObjectToken>::value);
static_assert(boost::describe::has_describe_members<PaymentHistoryEntry>::value);

TEST_F(GameEventProgressTest, StartPayloadKeepsTheAdministratorRecordId) {
    GameEventStartParameters parameters;
    parameters.adminStartupId = korv::ObjectId::GenerateNewId();
    const std::vector<std::uint8_t> bytes = korv::Serialization::Serialize(parameters);

    const StoredDocument stored(bytes);
    // An object id keeps its own BSON type, and the whole payload is this single element.
    EXPECT_EQ(stored.Elements(), (std::vector<StoredElement>{{"adminStartupId", BSON_TYPE_OID}}));
    GameEventStartParameters read;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(bytes), read);
    EXPECT_EQ(read.adminStartupId, parameters.adminStartupId);
}

TEST_F(GameEventProgressTest, SlotsExistOnlyWhileActiveAndTutorialBitsWrap) {
    GameEventProgress record;
    // Asking an inactive record returns null and leaves no empty slot behind, as the count shows.
    EXPECT_EQ(record.GetComponentStorage(korv::FileId(4)), nullptr);
    EXPECT_EQ(record.comps.Count(), 0);
    record.state = GameEventProgressState::Active;
    korv::AnyObjectWrapper* slot = record.GetComponentStorage(korv::FileId(4));
    ASSERT_NE(slot, nullptr);
    // A second request finds the first slot again, so pointers to it agree.
    EXPECT_EQ(record.GetComponentStorage(korv::FileId(4)), slot);
    record.state = GameEventProgressState::Completed;
    EXPECT_EQ(record.GetComponentStorage(korv::FileId(4)), slot) << "an existing slot stays reachable";

    record.tutorialMask = 0b111;
    // The bit number wraps at 32: 33 becomes bit 1, and clearing it turns 0b111 into 0b101.
    record.ResetTutorial(33);
    EXPECT_EQ(record.tutorialMask, 0b101);
    // With all bits set, clearing bit 31 removes the sign bit and leaves the largest positive
    // value, so the top bit is usable too.
    record.tutorialMask = -1;
    record.ResetTutorial(31);
    EXPECT_EQ(record.tutorialMask, 0x7fffffff);
}

}  // namespace
}  // namespace tamrows::configs
