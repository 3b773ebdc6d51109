/*
 * Tests the global documents from loading and updating, through version and store matching, to the
 * filters that decide which entries the current player gets. The fixture sets up one player, a
 * running build version and a service locator holding a fake reader; documents travel as
 * serialized buckets either through the handler that reader captured or straight into the update
 * call. The current document, the build version, the locator and the logger are shared by the
 * whole process, so each must be put back after use. The build version must be set before entries
 * are prepared, because Init checks them against it.
 */
#include "shared/configs/live/global/global_documents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/configs/live/events/tests/support/event_world.h"
#include "shared/configs/live/offers/simple_offers.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/framework/core/service_provider.h"
#include "shared/runtime/build_version.h"
#include "shared/profile/tamrows_shared_logic.h"

namespace tamrows::configs {
namespace {

using korv::Duration;
using korv::Timestamp;

// Seconds in a day, the unit in which Timestamp and Duration are built here: 110 * kDay is
// 9504000.
constexpr std::int32_t kDay = 86400;

// The host's reader over fixed buckets: Subscribe and Read answer them; the handler is kept.
class FixedReader final : public korv::ISlGlobalDataReader {
public:
    std::vector<korv::DataBucket> buckets;
    // Lets a test play the host and push an update; empty until something subscribes.
    Handler handler;

    // Ignores the requested guids and answers with an already finished task, so a caller can check
    // the result at once without an event loop.
    korv::Task<std::vector<korv::DataBucket>> Subscribe(std::vector<korv::Guid>, Handler update, korv::CancellationToken) override {
        handler = std::move(update);
        return korv::Task<std::vector<korv::DataBucket>>::FromResult(buckets);
    }
    korv::Task<void> Unsubscribe(std::vector<korv::Guid>, Handler, korv::CancellationToken) override { return korv::Task<void>::Completed(); }
    korv::Task<std::vector<korv::DataBucket>> Read(std::vector<korv::Guid>, korv::CancellationToken) override {
        return korv::Task<std::vector<korv::DataBucket>>::FromResult(buckets);
    }
};

// Packs a document as the host would deliver it. Only described fields reach the bytes, so
// anything Init computes is absent from the bucket. The payload is newly allocated, so a test may
// damage it without touching the document.
template <class T>
korv::DataBucket BucketOf(const T& document, std::uint32_t generation) {
    korv::DataBucket bucket;
    bucket.Id = T::GetGuid();
    bucket.Generation = generation;
    bucket.Data = std::make_shared<korv::SerializedTypeData>();
    bucket.Data->Data = korv::Serialization::Serialize(document);
    return bucket;
}

// A player created on day 100, now day 110, level 20, German, on a build of version 1.2.7.
class GlobalDocumentsTest : public testing::EventTest {
protected:
    GlobalDocumentsTest() : EventTest(Timestamp(110 * kDay)) {
        world.status().created = Timestamp(100 * kDay);
        world.status().useLanguage = "de";
        korv::BuildVersion build;
        build.version = "1.2.7";
        // Must precede any Entry_ call: without a running version, Init leaves
        // validForCurrentVersion false.
        korv::BuildVersion::Init(build);
        TamrowsSharedLogic::Instance();
        korv::SharedLogicBase::Instance()->globalServiceLocator = services;
        // NewsData::Load takes no reader argument; it reaches this one through the locator.
        services->Add<korv::ISlGlobalDataReader>(reader);
    }
    ~GlobalDocumentsTest() override {
        // Undoes the process-wide state, so that a later test does not see this fixture's
        // services, news document or version.
        korv::SharedLogicBase::Instance()->globalServiceLocator = nullptr;
        NewsData::SetInstance(nullptr);
        korv::BuildVersion::Init(korv::BuildVersion());
    }

    // An entry that passes the shared conditions by default: its ttl, day 200, lies after the
    // current day 110, and its empty version list admits every build. Init runs here once, so a
    // later change to `versions` would not update validForCurrentVersion.
    template <class Entry>
    static std::shared_ptr<Entry> Entry_(korv::ObjectId id = korv::ObjectId::GenerateNewId()) {
        auto entry = std::make_shared<Entry>();
        entry->id = id;
        entry->ttl = Timestamp(200 * kDay);
        entry->Init();
        return entry;
    }

    // Initialized before the constructor body runs, which is why the body can already register the
    // reader.
    std::shared_ptr<korv::ServiceCollection> services = std::make_shared<korv::ServiceCollection>();
    std::shared_ptr<FixedReader> reader = std::make_shared<FixedReader>();
};

TEST_F(GlobalDocumentsTest, EachDocumentHasItsGuidAndUpdatesReplaceItWholeOnlyFromItsOwnData) {
    struct Case {
        korv::Guid guid;
        const char* text;
    };
    for (const Case& c : {Case{NewsData::GetGuid(), "446c76c4-c061-4c5c-be64-2979725e4b5e"},
                          Case{PromoCodesData::GetGuid(), "63012f7f-a184-465d-9b0f-da6e30afbbe5"},
                          Case{CompensationData::GetGuid(), "85dc15f4-cfbb-4b7b-bf32-ed4eebf6e6b3"},
                          Case{MetaData::GetGuid(), "854eedcf-b89f-4914-9daa-c222dec0b274"},
                          Case{AdminOffersData::GetGuid(), "f124e78a-4281-458b-aba2-0449fc965944"}}) {
        EXPECT_EQ(c.guid, korv::Guid::Parse(c.text)) << c.text;
    }

    // An empty subscription answer leaves an empty document.
    ASSERT_TRUE(NewsData::Load().IsCompleted());
    EXPECT_TRUE(NewsData::Instance()->list.empty());
    ASSERT_TRUE(reader->handler);

    NewsData pushed;
    pushed.list = {Entry_<ServerNews>(), Entry_<ServerNews>()};
    EXPECT_TRUE(reader->handler(BucketOf(pushed, 7), korv::CancellationToken()).IsCompleted());
    // Kept to prove by identity, further down, that a refused update leaves this very document in
    // place.
    const auto installed = NewsData::Instance();
    EXPECT_EQ(installed->list.size(), 2u);
    EXPECT_EQ(installed->generation, 7u);
    // The map and the version flag are not serialized, so finding them filled shows that the
    // update path ran Init on the document it read.
    EXPECT_NE(installed->GetById(pushed.list[1]->id), nullptr) << "Init built the map";
    EXPECT_TRUE(installed->list[0]->validForCurrentVersion) << "Init checked the running version";

    // The payload is still valid news; only the id differs, so nothing but the guid check can
    // refuse it. The refusal arrives as a faulted task, not as a throw from the call.
    korv::DataBucket foreign = BucketOf(pushed, 8);
    foreign.Id = PromoCodesData::GetGuid();
    const korv::Task<void> refused = NewsData::UpdateData(foreign, korv::CancellationToken());
    ASSERT_TRUE(refused.IsFaulted());
    EXPECT_EQ(testing::FailureOf([&] { std::rethrow_exception(refused.Exception()); }), "GlobalData guid mismatch");
    EXPECT_EQ(NewsData::Instance(), installed) << "the old document stays";

    // Unreadable bytes give an empty document and a logged error.
    auto logger = std::make_shared<korv::MemoryLogger>();
    korv::Logger::SetCurrent(logger);
    // Keeps the right guid, so the update gets past that check and fails on the bytes. Unlike a
    // mismatch, this replaces the two installed entries with an empty document.
    korv::DataBucket broken = BucketOf(pushed, 9);
    broken.Data->Data = {1, 2, 3};
    EXPECT_TRUE(NewsData::UpdateData(broken, korv::CancellationToken()).IsCompleted());
    EXPECT_TRUE(NewsData::Instance()->list.empty());
    EXPECT_TRUE(logger->Contains("Error reading NewsData:"));
    korv::Logger::SetCurrent(nullptr);

    // A forced read builds a document without changing the current one.
    reader->buckets = {BucketOf(pushed, 10)};
    const auto read = NewsData::ForceReadFrom(*reader).GetResult();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->list.size(), 2u);
    EXPECT_TRUE(read->newsMap.empty()) << "without Init";
    EXPECT_TRUE(NewsData::Instance()->list.empty());
}

TEST_F(GlobalDocumentsTest, VersionsMatchWholePartsOrTheirPointedPrefixesAndUnknownStoresAreOther) {
    struct VersionCase {
        const char* versions;
        const char* version;
        bool valid;
    };
    ServerNews news;
    // In " 1.3 , 1.2 " the spaces are ignored and the second part admits "1.2.1", since a point
    // follows the prefix; in "1.20" a digit follows, so "1.2" fails. The empty parts of "1.3,,"
    // match nothing, whereas a wholly empty list matches everything.
    for (const VersionCase& c : {VersionCase{"1.2", "1.2", true}, VersionCase{"1.2", "1.2.7", true},
                                 VersionCase{"1.2", "1.20", false}, VersionCase{"1.2", "1.3", false},
                                 VersionCase{" 1.3 , 1.2 ", "1.2.1", true}, VersionCase{"", "9", true},
                                 VersionCase{"1.3,,", "1.2", false}}) {
        news.versions = c.versions;
        EXPECT_EQ(news.CheckValidForVersion(c.version), c.valid) << c.versions << " / " << c.version;
    }

    struct StoreCase {
        std::int32_t store;
        NewsPlatformFlags platform;
    };
    // Store 3 combines the bits of stores 1 and 2 yet gives Other: the value is matched whole, not
    // bit by bit. Stores 8 and 32 share one platform.
    for (const StoreCase c : {StoreCase{0, NewsPlatformFlags::Other}, StoreCase{1, NewsPlatformFlags::AndroidHuawei},
                              StoreCase{2, NewsPlatformFlags::AndroidAmazon}, StoreCase{3, NewsPlatformFlags::Other},
                              StoreCase{4, NewsPlatformFlags::AndroidGoogle}, StoreCase{8, NewsPlatformFlags::Ios},
                              StoreCase{16, NewsPlatformFlags::WindowsStore}, StoreCase{32, NewsPlatformFlags::Ios},
                              StoreCase{64, NewsPlatformFlags::AndroidSamsung}}) {
        EXPECT_EQ(NewsAndPromoCodesBase::GetCurrentUserPlatform(static_cast<PlatformStore>(c.store)), c.platform) << c.store;
    }
    auto entry = Entry_<PromoCode>();
    entry->platforms = NewsPlatformFlags::Ios;
    EXPECT_FALSE(entry->Filter(static_cast<PlatformStore>(0)));
    entry->platforms = NewsPlatformFlags::Other;
    EXPECT_TRUE(entry->Filter(static_cast<PlatformStore>(0))) << "store 0 counts as Other";
}

TEST_F(GlobalDocumentsTest, EntriesFilterByLanguageCreationTimeAndExistingOffers) {
    auto news = Entry_<ServerNews>();
    news->gift = {ItemStack::Money(5)};
    // English text is no fallback for the German player.
    news->locales.insert_or_assign(std::string("en"), NewsLocale{"Hello", "Text"});
    EXPECT_FALSE(news->Filter(PlatformStore::GooglePlay)) << "no German text";
    news->locales.insert_or_assign(std::string("de"), NewsLocale{"Hallo", "Text"});
    EXPECT_TRUE(news->Filter(PlatformStore::GooglePlay));
    news->cheaters = true;
    EXPECT_FALSE(news->Filter(PlatformStore::GooglePlay)) << "only for cheaters";
    news->autoHide = true;
    // Builds the client form without consulting Filter, which refuses this item at present. The
    // mode follows from a non-empty gift together with autoHide.
    const ClientNews client = news->GenerateClientNews();
    EXPECT_EQ(client.title, "Hallo");
    EXPECT_EQ(client.mode, NewsGiftMode::GiftAndAutoHide);
    EXPECT_TRUE(client.visible()) << "no mailbox has taken the gift";

    auto compensation = Entry_<Compensation>();
    compensation->startTime = Timestamp(99 * kDay);
    EXPECT_FALSE(compensation->Filter(PlatformStore::GooglePlay)) << "started before the player existed";
    // Day 105 is after the player's creation on day 100 and not later than the current day 110, so
    // both start conditions hold.
    compensation->startTime = Timestamp(105 * kDay);
    EXPECT_TRUE(compensation->Filter(PlatformStore::GooglePlay));

    auto offer = testing::MakeItem<SimpleOffer>(0x500, "offer");
    // Only 0x500 becomes a loaded offer, so 0x501 below fails on the lookup alone.
    configs.Reload({offer});
    auto admin = Entry_<AdminOffer>();
    admin->setPublished(true);
    admin->offer = static_cast<korv::ItemId>(0x501);
    // With the minimum left at 0, groups 0 to 5 are admitted; the 6 set below falls just outside.
    admin->maxPaymentGroup = 5;
    EXPECT_FALSE(admin->Filter(PlatformStore::GooglePlay)) << "no such offer";
    admin->offer = offer->itemId;
    EXPECT_TRUE(admin->Filter(PlatformStore::GooglePlay));
    world.payments.cached = 6;
    EXPECT_FALSE(admin->Filter(PlatformStore::GooglePlay)) << "payment group above the range";
    // Back in range, so the next refusal can come only from the creation time: day 100 is before
    // day 101.
    world.payments.cached = 0;
    admin->createdAfter = Timestamp(101 * kDay);
    EXPECT_FALSE(admin->Filter(PlatformStore::GooglePlay)) << "created before createdAfter";

    AdminOffersData document;
    admin->createdAfter = Timestamp();
    // The second entry keeps its default state, Unpublished.
    document.list = {admin, Entry_<AdminOffer>()};
    std::vector<ClientAdminOffer> sent;
    document.GetFilteredAdminOffers(PlatformStore::GooglePlay, sent);
    ASSERT_EQ(sent.size(), 1u) << "the unpublished one is left out";
    EXPECT_EQ(sent[0].to, Timestamp(200 * kDay));
    // The lookup returns the list's own entry, not a copy.
    EXPECT_EQ(document.GetById(admin->id), admin.get());

    std::string conditions;
    admin->minLevel = 5;
    // Combines bits 1 and 65536; the text names each set bit.
    admin->platforms = NewsPlatformFlags(static_cast<std::int32_t>(NewsPlatformFlags::Ios) | static_cast<std::int32_t>(NewsPlatformFlags::Other));
    // 273900 seconds, printed as 3d 04:05. The bounds left at zero, here the highest level and the
    // greatest age, are still printed as zeros beside the ones that are set.
    admin->lifeTimeMin = Duration(3 * kDay + 4 * 3600 + 5 * 60);
    admin->GetReadableConditions(conditions);
    EXPECT_EQ(conditions, "Level range: 5-0\nPlatforms: Ios, Other\nLifetime: 3d 04:05 - 0d 00:00\n");
}

}  // namespace
}  // namespace tamrows::configs
