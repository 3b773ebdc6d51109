/*
 * Checks the local-play stubs by the answers they give, from the process-wide registry down to the
 * single services. Each call's task is read at once with GetResult, so the steps of a test run
 * strictly in order. The registry is static: a test that changes it has to put it back, as the
 * file-link test does, or later tests see the change. The leaderboard, billing and id-mapper tests
 * build their own objects and start from empty state. Small helpers turn a leaderboard into plain
 * values, so that one answer can be compared with another after the stub has changed.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "client/network/stubs/fake_rids_generator_stub.h"
#include "client/network/stubs/global_data_stub.h"
#include "client/network/stubs/host_service_stubs.h"
#include "client/network/stubs/id_mapper_stub.h"
#include "client/network/stubs/local_billing_service.h"
#include "client/network/stubs/promocode_service_stub.h"
#include "client/network/stubs/s3_file_links_stub.h"
#include "client/network/stubs/service_locator_stub.h"
#include "client/network/stubs/tle_service_stub.h"
#include "shared/framework/serialization/bson_document.h"
#include "shared/contracts/event_data_models.h"
#include "shared/contracts/event_data_service.h"
#include "shared/contracts/statistic_event_receiver_stub.h"
#include "shared/framework/core/enumerator.h"

namespace quarnel::zeph {
namespace {

using korv::CancellationToken;

// The registry keeps void pointers and Resolve casts them straight back to the type asked for, so
// each entry must have been cast to exactly that type before it was stored. A pointer to another
// part of the object would still be non-null, hence the comparison of addresses here.
TEST(ServiceLocatorStub, LaterRegistrationsWinAndBaseClassesReachTheStub) {
    ServiceLocatorStub locator;
    using Receiver = ulmo::IUlmoEventReceiver<ulmo::IProjectEvent>;
    // An entry belongs to one type only: the interface answers the shared null receiver, while the
    // statistics stub is still found under its own class.
    EXPECT_EQ(locator.Resolve<Receiver>().get(),
              static_cast<Receiver*>(ulmo::NullUlmoEventReceiver<ulmo::IProjectEvent>::Instance().get()));
    EXPECT_NE(locator.Resolve<ulmo::StatisticEventReceiverStub>(), nullptr);

    // One object has to answer for its own class, its base class and the interface; separate
    // objects would not share what they hold.
    auto stub = locator.Resolve<PromocodeServiceStub>();
    EXPECT_EQ(locator.Resolve<promocodes::PromoCodeServiceStub>().get(), stub.get());
    EXPECT_EQ(locator.Resolve<promocodes::IPromoCodeService>().get(), static_cast<promocodes::IPromoCodeService*>(stub.get()));

    // Each interface of a multi-interface stub points at its own part of the one object.
    auto tle = locator.Resolve<TLEServiceStub>();
    // The cast on the expected side moves the pointer to the interface's part, whose address may
    // differ from that of the whole object.
    EXPECT_EQ(locator.Resolve<tle::ITLELeaderboard>().get(), static_cast<tle::ITLELeaderboard*>(tle.get()));
    EXPECT_EQ(locator.Resolve<tle::ITLEScheduler>().get(), static_cast<tle::ITLEScheduler*>(tle.get()));
}

// The two ways of asking differ on an absent type: GetService answers null, Resolve throws.
TEST(ServiceLocatorStub, UnknownServicesAndConfigurationsAreAbsent) {
    ServiceLocatorStub locator;
    EXPECT_EQ(locator.GetService(typeid(korv::IProfileCleaner)), nullptr);
    EXPECT_THROW(locator.Resolve<korv::IS3FileLifetimeManager>(), korv::KeyNotFoundException);
    // The call goes through a reference to the base because the locator's own Resolve hides the
    // inherited one; asked directly, the locator would search the registry and throw for a missing
    // type.
    const korv::IContextConfigurations& configurations = locator;
    EXPECT_EQ(configurations.Resolve<korv::ISessionData>(), nullptr);
    // The locator answers nullopt for the setting, and Get turns that into an empty string instead
    // of throwing.
    EXPECT_EQ(configurations.Get<std::string>("Configs"), "");

    // Enumeration lists each registered class once, in registration order, starting with the id mapper.
    const auto entries = locator.Entries();
    ASSERT_FALSE(entries.empty());
    // Replacing an entry keeps its place, so the first type stays the same even after a later
    // registration for it.
    EXPECT_EQ(entries.front().first, std::type_index(typeid(idmapper::v3::IHistoryService)));
    // Looking every listed type up again would show a type listed twice with different objects,
    // since a lookup can answer only one of them.
    for (const auto& [type, object] : entries) EXPECT_EQ(locator.GetService(type), object);
}

// A host given a base answers fresh link pairs under it until the base is taken away again; the
// other services keep their places meanwhile.
TEST(S3FileLinksStub, AnswersFreshPairsUnderTheGivenBaseWhileRegistered) {
    ServiceLocatorStub locator;
    // The snapshot is compared with the registry after removal, so no link base may be set when
    // this test begins.
    const auto before = locator.Entries();
    UseLocalFileLinks(std::string("http://127.0.0.1:9/logs/"));
    auto links = locator.Resolve<korv::IS3FileLifetimeManager>();
    struct Case {
        std::string upload, download;
    };
    // The order of the cases matters: the number grows by one per call and is shared by both links
    // of a pair. The first call gives support-logs-1.zip under upload/ and files/, the second
    // support-logs-2.zip.
    for (const Case& c : {Case{"http://127.0.0.1:9/logs/upload/support-logs-1.zip", "http://127.0.0.1:9/logs/files/support-logs-1.zip"},
                          Case{"http://127.0.0.1:9/logs/upload/support-logs-2.zip", "http://127.0.0.1:9/logs/files/support-logs-2.zip"}}) {
        const auto [upload, download] = links->GenerateUploadAndDownloadFileLinks(CancellationToken()).GetResult();
        EXPECT_EQ(upload, c.upload);
        EXPECT_EQ(download, c.download);
    }
    // Passing nullopt takes out the entry for the interface as well as the one for the stub's own
    // class; both are looked up below.
    UseLocalFileLinks(std::nullopt);
    EXPECT_THROW(locator.Resolve<korv::IS3FileLifetimeManager>(), korv::KeyNotFoundException);
    EXPECT_EQ(locator.GetService(typeid(S3FileLinksStub)), nullptr);
    const auto after = locator.Entries();
    // Stops the test on a different size, because the loop indexes both lists with the same i.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].first, before[i].first);
        EXPECT_EQ(locator.GetService(after[i].first), after[i].second);
    }
}

// Local play's billing accepts a payment under an id made of the player and the receipt, with the
// cost asked, the same way every time; a completion is done; the locator hands it out for every
// billing interface.
TEST(LocalBillingService, AcceptsEveryPaymentUnderAnIdOfTheRequest) {
    // The transaction id is "local-", the player, "-" and the receipt: device-1 with store-7 gives
    // local-device-1-store-7. No counter or clock enters it.
    LocalBillingService billing;
    billing::CreatePaymentRequest request;
    request.PlayerId = "device-1";
    request.Receipt = "store-7";
    request.PackageId = "pack.small";
    request.Cost = 4.99;
    const auto first = billing.CreatePayment(request, CancellationToken()).GetResult();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Status, billing::PaymentStatus::Validated);
    EXPECT_EQ(first->TransactionId, "local-device-1-store-7");
    EXPECT_EQ(first->PackageId, "pack.small");
    // Exact comparison of doubles works because the cost is passed through without arithmetic.
    EXPECT_EQ(first->Cost, 4.99);
    EXPECT_EQ(first->CostUsd, 4.99);
    EXPECT_EQ(first->Currency, "USD");
    // Repeating the same request must give the same id, so a retried payment is recognisable as
    // the same one; only the changed receipt below gives a new id.
    EXPECT_EQ(billing.CreatePayment(request, CancellationToken()).GetResult()->TransactionId, first->TransactionId);
    request.Receipt = "store-8";
    EXPECT_EQ(billing.CreatePayment(request, CancellationToken()).GetResult()->TransactionId, "local-device-1-store-8");

    // Completion is asked for by transaction id alone, and the answer carries that id back.
    billing::CompletePaymentRequest complete;
    complete.TransactionId = first->TransactionId;
    const auto done = billing.CompletePayment(complete, CancellationToken()).GetResult();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->Status, billing::PaymentStatus::Completed);
    EXPECT_EQ(done->TransactionId, "local-device-1-store-7");

    // Both billing interfaces must lead to the one registered object, each through its own part of
    // it.
    ServiceLocatorStub locator;
    const auto local = locator.Resolve<LocalBillingService>();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(locator.Resolve<billing::IBillingService>().get(), static_cast<billing::IBillingService*>(local.get()));
    EXPECT_EQ(locator.Resolve<billing::IPayment>().get(), static_cast<billing::IPayment*>(local.get()));
}

// A code's length is counted in characters, not bytes: the third case is nine two-byte UTF-8
// characters, 18 bytes, and is accepted. A missing code is refused in the result like a wrong
// length, without a throw.
TEST(PromocodeServiceStub, AcceptsExactlyNineCharacterCodes) {
    struct Case {
        std::optional<std::string> code;
        bool valid;
    };
    const Case cases[] = {
        {"123456789", true},  {"ABCDEFGHI", true}, {"\xD0\x90\xD0\x91\xD0\x92\xD0\x93\xD0\x94\xD0\x95\xD0\x96\xD0\x97\xD0\x98", true},
        {"12345678", false},  {"1234567890", false}, {"", false}, {std::nullopt, false},
    };
    PromocodeServiceStub stub;
    for (const auto& c : cases) {
        const auto result = stub.UsePromoCode(c.code, {}).GetResult();
        // The fallback text keeps the failure message printable for the case that has no code.
        EXPECT_EQ(result->UsageSucceeded, c.valid) << c.code.value_or("<none>");
        EXPECT_EQ(result->PromoCodeType, c.valid ? 1 : 0) << c.code.value_or("<none>");
    }
    // One result comes back per request; at(0) throws on an empty list, so a missing result fails
    // the test too.
    EXPECT_TRUE(stub.AddPromoCodes({promocodes::CreatePromoCodeRequest{}}, {}).GetResult().at(0)->SaveSucceeded);
}

// A leaderboard row copied by value. The stub's rows point at the stored score object itself,
// which AddPlayerScore changes in place, so a kept row could change after it was read.
struct RankView {
    std::string player;
    std::int64_t score;
    std::int32_t rank;
    bool operator==(const RankView&) const = default;
};

// Reads the whole board in the order the stub returns it, with a missing player id shown as an
// empty string. Every row must have a score object.
std::vector<RankView> Ranks(TLEServiceStub& stub) {
    std::vector<RankView> view;
    const auto ranks = stub.GetRanks({}).GetResult();
    for (const auto& rank : ranks) {
        view.push_back({rank.PlayerScore->PlayerId.value_or(""), rank.PlayerScore->Score, rank.Rank});
    }
    return view;
}

// Builds the score as a shared object, the form the requests carry; the stub may keep this very
// object.
std::shared_ptr<tle::TLEPlayerScore> Score(const char* player, std::int64_t value) {
    auto score = std::make_shared<tle::TLEPlayerScore>();
    score->PlayerId = player;
    score->Score = value;
    return score;
}

// Where the player's row stands among the twelve ranks, and every rank's score is not above the
// one before it.
std::int32_t RankOf(const std::vector<RankView>& ranks, const std::string& player) {
    // Starts at 1 because each row is compared with the one before it; a board of one row or none
    // passes. A wrong order is reported but the search still goes on.
    for (std::size_t i = 1; i < ranks.size(); ++i) EXPECT_LE(ranks[i].score, ranks[i - 1].score) << "at rank " << i;
    for (const RankView& rank : ranks) {
        if (rank.player == player) return rank.rank;
    }
    // No real rank is negative, so -1 can stand for an absent player.
    return -1;
}

// Follows one stored score through adding, replacing and a tie, checking its place among the fixed
// sample scores each time.
TEST(TLEServiceStub, RanksPutTheStoredScoreAmongElevenSamplePlayers) {
    auto stub = std::make_shared<TLEServiceStub>();
    std::vector<RankView> ranks = Ranks(*stub);
    ASSERT_EQ(ranks.size(), 12u);
    EXPECT_EQ(ranks.front(), (RankView{"sample-ada", 1500, 0}));
    EXPECT_EQ(RankOf(ranks, "sample-lena"), 11) << "without a stored score a twelfth sample player stands last";

    // With nothing stored yet, the stub keeps this request's score object as its own. The second
    // request adds 97 to it, so 3 + 97 = 100 also shows up in first.PlayerScore.
    tle::PlayerScoreRequest first;
    first.PlayerScore = Score("me", 3);
    EXPECT_EQ(stub->AddPlayerScore(first, {}).GetResult(), 3);
    tle::PlayerScoreRequest second;
    second.PlayerScore = Score("me", 97);
    EXPECT_EQ(stub->AddPlayerScore(second, {}).GetResult(), 100);
    EXPECT_EQ(first.PlayerScore->Score, 100);
    ranks = Ranks(*stub);
    ASSERT_EQ(ranks.size(), 12u);
    // Nine sample players, from 1500 down to 150, stand above 100 points, which gives the
    // zero-based rank 9; those with 60 and 20 follow as 10 and 11.
    EXPECT_EQ(RankOf(ranks, "me"), 9) << "a hundred points stand above the two lowest sample players";
    EXPECT_EQ(RankOf(ranks, "sample-lena"), -1);
    for (std::size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(ranks[i].rank, static_cast<std::int32_t>(i));

    // A tie puts the stored score first.
    tle::PlayerScoreRequest tie;
    // Setting replaces the 100 points instead of adding to them. Ten sample players have more than
    // 20, so the stored score takes rank 10 and sample-kira, also with 20, comes after it.
    tie.PlayerScore = Score("me", 20);
    stub->SetPlayerScore(tie, {}).GetResult();
    ranks = Ranks(*stub);
    EXPECT_EQ(RankOf(ranks, "me"), 10);
    EXPECT_EQ(ranks[11], (RankView{"sample-kira", 20, 11}));
}

// Walks the calls in the order a client makes them: create, fetch the instance, register, then
// read the board. The constructor's payload of one byte 9 is there to be told apart from the
// registered one.
TEST(TLEServiceStub, PlaysOneInstanceOnceCreated) {
    auto stub = std::make_shared<TLEServiceStub>(tle::Bytes{9});
    EXPECT_TRUE(stub->GetTLEInstanceList({}, {}).GetResult().empty());
    // The instance and the leaderboard each have an Id with a different value, so the cast chooses
    // the instance's. It reads the properties, which do not exist before creation.
    EXPECT_THROW((void)static_cast<tle::ITLEInstance&>(*stub).Id(), korv::NullReferenceException);

    tle::TLEInstanceProperties properties;
    properties.Id = "ge.standard.7";
    stub->CreateOrUpdateTLE(properties, {}).GetResult();
    const auto instances = stub->GetTLEInstanceList({}, {}).GetResult();
    ASSERT_EQ(instances.size(), 1u);
    EXPECT_EQ(instances[0]->Id(), "ge.standard.7");

    // Called for its effect as well: the id passed here becomes the id of the leaderboard that
    // RegisterPlayer returns.
    stub->GetTLEInstance("board-1", {}).GetResult();
    tle::PlayerRegistrationRequest registration;
    registration.Tier = 2;
    registration.PlayerScore = Score("me", 5);
    registration.BinaryPayload = tle::Bytes{1, 2};
    const auto leaderboard = stub->RegisterPlayer(registration, {}).GetResult();
    EXPECT_EQ(leaderboard->Id(), "board-1");
    const auto board = leaderboard->GetLeaderboardProperties().GetResult();
    EXPECT_EQ(board->Tier, 2u);
    EXPECT_EQ(board->TLEInstanceProperties->Id, "ge.standard.7");
    // The stored score's rank carries the fake payload; each sample player's is a record of its
    // nick and level.
    const auto ranks = stub->GetRanks({}).GetResult();
    ASSERT_EQ(ranks.size(), 12u);
    for (const auto& rank : ranks) {
        // The payload given to the constructor wins over the registered bytes 1, 2.
        if (rank.PlayerScore->PlayerId == "me") {
            EXPECT_EQ(rank.BinaryPayload, tle::Bytes{9});
            continue;
        }
        ASSERT_TRUE(rank.BinaryPayload.has_value());
        const korv::BsonDocument record = korv::BsonDocument::FromBytes(*rank.BinaryPayload);
        const std::optional<korv::BsonValue> nick = record.Get("nick");
        const std::optional<korv::BsonValue> level = record.Get("level");
        ASSERT_TRUE(nick && level) << *rank.PlayerScore->PlayerId;
        EXPECT_EQ(nick->Type(), BSON_TYPE_UTF8);
        // The number is read from the 32-bit field because the stub writes the level as an Int32.
        EXPECT_GT(level->Value().value.v_int32, 0);
    }
    // The explicit optional string selects the text overload, which has no implementation; the
    // overload taking bytes stores its payload.
    EXPECT_THROW(stub->SetPlayerData("me", std::optional<std::string>("{}"), {}).GetResult(), korv::NotImplementedException);
}

TEST(ServiceStubs, AnswerTheirCannedRecords) {
    IdMapperStub mapper;
    // Without a folder each token names a profile with the token's own text as its id, and the
    // answers follow the order of the tokens.
    const auto profiles = mapper.GetProfilesByTokens({{"Device", "a"}, {"Google", "b"}}, {}).GetResult();
    ASSERT_TRUE(profiles.IsSuccess);
    ASSERT_EQ(profiles.Data->size(), 2u);
    EXPECT_EQ((*profiles.Data)[0].Id, 1);
    EXPECT_EQ((*profiles.Data)[0].GameProfileId, "a");
    EXPECT_EQ((*profiles.Data)[1].GameProfileId, "b");
    EXPECT_EQ((*(*profiles.Data)[1].Tokens)[0].Type, "Google");

    GlobalDataStub globalData;
    // Fresh ids show that any document can be read: each bucket repeats its id and holds a data
    // object whose type is unset, never a null pointer.
    const std::vector<korv::Guid> ids{korv::Guid::NewGuid(), korv::Guid::NewGuid(), korv::Guid::NewGuid()};
    const auto buckets = globalData.Read(ids, {}).GetResult();
    ASSERT_EQ(buckets.size(), 3u);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(buckets[i].Id, ids[i]);
        ASSERT_NE(buckets[i].Data, nullptr);
        EXPECT_FALSE(buckets[i].Data->Type.has_value());
        EXPECT_FALSE(buckets[i].Version.has_value());
    }
    EXPECT_EQ(globalData.Write(std::vector<korv::DataBucket>(2), {}).GetResult(), (std::vector<std::uint32_t>{0, 0}));

    SessionDataStub sessions;
    const auto session = sessions.GetPlayerSessionInformation("p").GetResult();
    EXPECT_EQ(session.Ip, "0.0.0.0");
    EXPECT_TRUE(session.UserData.empty());

    // The call with 5 still answers a single adult record, and Child is absent, not an empty list.
    const auto rids = FakeRidsGeneratorStub().GetRids(5, lorvane::CharacterSet::latin, {}).GetResult();
    ASSERT_EQ(rids->Adult->size(), 1u);
    EXPECT_EQ((*rids->Adult)[0].Rin, "XXXXXXXXXXXXXXXXXX");
    EXPECT_EQ((*rids->Adult)[0].Age, 123);
    EXPECT_FALSE(rids->Child.has_value());
}

// The same tokens go to a mapper over a folder and to one without, so the table shows what the
// folder changes. A device names a profile even without a file; other identities need a stored
// file or a link.
TEST(IdMapperStub, OverAProfileFolderOnlyDevicesAndStoredOrLinkedIdentitiesNameProfiles) {
    // The random part of the name keeps test runs that share the temporary directory apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tamrows-idmapper-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    // The file name without its extension is the profile id. The temporary stream closes at the
    // end of this statement, so the file exists before any lookup.
    std::ofstream(folder / "stored.profile") << "x";
    IdMapperStub folderless;
    IdMapperStub mapper(folder);
    const struct {
        idmapper::v3::TokenRequest token;
        std::optional<std::string> inFolder, folderlessId;
    } cases[] = {
        {{"Device", "new-device"}, "new-device", "new-device"},
        {{"Facebook", "stored"}, "stored", "stored"},
        {{"Facebook", "unknown"}, std::nullopt, "unknown"},
        {{"Googleplay", "../stored"}, std::nullopt, "../stored"},
        {{"Facebook", std::nullopt}, std::nullopt, std::nullopt},
    };
    // These lookups must come before the linking below, which gives Facebook "unknown" and the new
    // device another answer.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token.Type.value_or("") + ":" + c.token.Token.value_or("(none)"));
        const auto found = mapper.GetProfilesByTokens({c.token}, {}).GetResult();
        ASSERT_TRUE(found.IsSuccess);
        // An identity without a profile is still a success: the list is empty here, and the single
        // lookup has no Data.
        EXPECT_EQ(found.Data->empty() ? std::nullopt : found.Data->front().GameProfileId, c.inFolder);
        const auto one = mapper.GetProfileByToken(c.token.Type, c.token.Token, {}).GetResult();
        EXPECT_EQ(one.Data ? one.Data->GameProfileId : std::nullopt, c.inFolder);
        const auto plain = folderless.GetProfilesByTokens({c.token}, {}).GetResult();
        ASSERT_TRUE(plain.Data.has_value());
        const std::vector<idmapper::v3::ProfileWithTokensResponse>& plainFound = *plain.Data;
        EXPECT_EQ(plainFound.empty() ? std::nullopt : plainFound.front().GameProfileId, c.folderlessId);
    }

    // Linking moves identities to the profile; the profile then lists every linked token.
    const auto linked = mapper.LinkProfile("stored", {{"Facebook", "unknown"}, {"Device", "new-device"}}, {}).GetResult();
    ASSERT_TRUE(linked.IsSuccess);
    const auto both = mapper.GetProfilesByTokens({{"Facebook", "unknown"}, {"Device", "new-device"}}, {}).GetResult();
    // Two identities of one profile give two answers, not a merged one, and each lists both linked
    // tokens.
    ASSERT_EQ(both.Data->size(), 2u);
    for (const auto& profile : *both.Data) {
        EXPECT_EQ(profile.GameProfileId, "stored");
        EXPECT_EQ(profile.Tokens->size(), 2u);
    }
    // A missing profile id is reported through IsSuccess, not by an exception.
    EXPECT_FALSE(mapper.LinkProfile(std::nullopt, {{"Device", "x"}}, {}).GetResult().IsSuccess);
    const auto created = mapper.CreateProfile({std::string("made"), std::vector<idmapper::v3::TokenRequest>{{"Device", "d2"}}}, {}).GetResult();
    ASSERT_TRUE(created.IsSuccess);
    // An unlinked device would name a profile after itself, "d2"; the answer "made" shows that a
    // link goes first.
    EXPECT_EQ(mapper.GetProfileByToken("Device", "d2", {}).GetResult().Data->GameProfileId, "made");
    std::filesystem::remove_all(folder);
}

TEST(ProfileReadonlyRepositoryStub, WithoutAFolderOrAGameThereIsNoStore) {
    EXPECT_THROW(ProfileReadonlyRepositoryStub().GetPlayerContext("p", korv::StringVersion("1"), {}).GetResult(),
                 korv::NotImplementedException);
    // The repository gets the game as a weak pointer, so it must cope with a game that is gone; an
    // empty pointer gives the same exception as having no folder.
    ProfileReadonlyRepositoryStub gone(std::filesystem::temp_directory_path(), std::weak_ptr<korv::IGameContext>());
    EXPECT_THROW(gone.GetPlayerContext("p", korv::StringVersion("1"), {}).GetResult(),
                 korv::NotImplementedException);
}

}  // namespace
}  // namespace quarnel::zeph
