/*
 * Decides which requests may run speculatively, which telemetry settings apply and whether web
 * tokens are offered. The speculative rules name requests by class, so a request type made for the
 * tests is registered with the shared logic before any rule is initialized. The rules are set on
 * the entries, Init reads them, and IsSpeculativeAllowed answers from the result. Failures to
 * resolve a name go to the logger, which the fixture replaces with one kept in memory. The
 * telemetry and web token tests have no fixture and call RegisterOnce themselves.
 */
#include "shared/configs/catalog/core/request_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/core/update_rewards_claim.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/configs/live/abtests/tests/support/ab_test_profile.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows::configs {

// A request that names a target config.
class TargetedRequest : public korv::Module<Status>::Request<> {
public:
    std::shared_ptr<korv::GameItemOrComponent> target;
    // The request keeps ownership, so the pointer is valid as long as the request holds its
    // target; it is null when none was set.
    const korv::GameItemOrComponent* GetTarget() const override { return target.get(); }
    void Process(Status&) override {}
    BOOST_DESCRIBE_CLASS(TargetedRequest, (korv::Module<Status>::Request<>), (), (), ())
};

}  // namespace tamrows::configs

// A specialization has to be declared in a namespace that encloses the template, so the tamrows
// namespace is closed before it and opened again after it.
template <>
struct korv::SerializationTraits<tamrows::configs::TargetedRequest> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace tamrows::configs {
namespace {

using Entry = SpeculativeRequestConfig::Entry;

void RegisterSettingsTestTypes(korv::TypeRegistrar& registrar) {
    // The first string is the name by which the entries below list this request. Without the
    // registration it would be reported as not existing.
    registrar.Type<TargetedRequest>("TargetedRequest", "tamrows::configs::TargetedRequest")
        .Base<korv::RequestBase<void>>()
        .MapSubTypes<korv::RequestBase<void>>();
}

// The shared logic with the test request, once per program.
void RegisterOnce() {
    // The initializer of a local static runs on the first call only, so the suites and tests that
    // call this do not register twice. Initialize comes last, after both the shared logic and the
    // test library are registered.
    static const bool registered = [] {
        RegisterSharedLogic();
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.RequestSettingsTests", {"Korv.Core"},
                                                        RegisterSettingsTestTypes);
        korv::ReflectionInitialization::Initialize();
        return true;
    }();
    (void)registered;
}

class SpeculativeRequestConfigTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterOnce(); }
    // GoogleTest makes a new fixture for each test, so the log starts empty and holds no errors of
    // earlier tests.
    void SetUp() override { korv::Logger::SetCurrent(logger); }
    // The logger is a member of the fixture, so it is taken out of use before the fixture goes.
    void TearDown() override { korv::Logger::SetCurrent(nullptr); }

    // Fills the list and the decision; exceptions and the debug flag keep their defaults until a
    // test sets them.
    static Entry Listing(std::vector<std::string> list, bool allow) {
        Entry entry;
        entry.list = std::move(list);
        entry.allow = allow;
        return entry;
    }
    static std::shared_ptr<TargetedRequest> Targeting(std::shared_ptr<korv::GameItemOrComponent> target) {
        auto request = std::make_shared<TargetedRequest>();
        request->target = std::move(target);
        return request;
    }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    SpeculativeRequestConfig config;
};

TEST_F(SpeculativeRequestConfigTest, TheLaterEntryGovernsAndUnlistedRequestsWait) {
    config.entries = {Listing({"UpdateSettings", "TargetedRequest"}, true),
                      Listing({"UpdateSettings", "ClaimUpdateRewards"}, false), Listing({"ClaimUpdateRewards"}, true)};
    // Must come after the entries are set, as the answers below depend on what it reads from them.
    config.Init();
    // UpdateSettings is allowed by the first entry and refused by the second, so it is refused.
    // TargetedRequest stands in the first entry alone and stays allowed.
    EXPECT_FALSE(config.IsSpeculativeAllowed(Status::UpdateSettings()));
    EXPECT_TRUE(config.IsSpeculativeAllowed(TargetedRequest()));
    // The claim, declared by the configuration model, is a registered request of the Status module.
    EXPECT_TRUE(config.IsSpeculativeAllowed(Status::ClaimUpdateRewards()));
    // AcceptTos is in none of the lists, and the default is to refuse.
    EXPECT_FALSE(config.IsSpeculativeAllowed(Status::AcceptTos()));
    EXPECT_EQ(SpeculativeRequestConfig::Instance(), &config);
}

// The answer is the entry's decision, flipped when the target is excepted: a refusing entry with
// an excepted target allows. A request without a target matches no exception and gets the plain
// decision.
TEST_F(SpeculativeRequestConfigTest, ExceptionsInvertTheDecisionForTheirTargets) {
    // The two objects differ in class, so an exception for PlayerDecorData by name cannot also
    // catch the other one.
    const auto excepted = std::make_shared<PlayerDecorData>();
    const auto other = std::make_shared<TileableData>();
    const struct {
        bool allow;
        bool byType;  // excepted by class name rather than by object
        std::shared_ptr<korv::GameItemOrComponent> target;
        bool speculative;
    } cases[] = {
        {false, false, excepted, true},
        {false, false, other, false},
        {false, false, nullptr, false},
        {true, false, excepted, false},
        {true, false, other, true},
        {true, true, excepted, false},
        {true, true, other, true},
        {false, true, excepted, true},
    };
    for (const auto& c : cases) {
        // Packs the case into one number for the failure output: 110 is an allowing entry,
        // excepted by class, with the other target.
        SCOPED_TRACE(c.allow * 100 + c.byType * 10 + (c.target == excepted));
        Entry entry = Listing({"TargetedRequest"}, c.allow);
        if (c.byType) entry.exceptTypes = {"PlayerDecorData"};
        else entry.except = {excepted};
        // One config object serves all cases, so Init has to replace the previous rules and not
        // add to them.
        config.entries = {entry};
        config.Init();
        EXPECT_EQ(config.IsSpeculativeAllowed(*Targeting(c.target)), c.speculative);
    }
}

TEST_F(SpeculativeRequestConfigTest, AnEntryWithBothListsInvertsForTargetsNamedByEither) {
    // listed and neither share a class, so different answers for them prove that the object list
    // compares objects, not classes. byClass is missing from that list and can match through its
    // class name alone.
    const auto listed = std::make_shared<TileableData>();
    const auto byClass = std::make_shared<PlayerDecorData>();
    const auto neither = std::make_shared<TileableData>();
    const struct {
        const char* name;
        bool allow;
        std::shared_ptr<korv::GameItemOrComponent> target;
        bool speculative;
    } cases[] = {
        {"named only by its class, allowed entry", true, byClass, false},
        {"named only by its class, refused entry", false, byClass, true},
        {"named by the object list", true, listed, false},
        {"named by neither", true, neither, true},
        {"named by neither, refused entry", false, neither, false},
    };
    for (const auto& c : cases) {
        Entry entry = Listing({"TargetedRequest"}, c.allow);
        entry.except = {listed};
        entry.exceptTypes = {"PlayerDecorData"};
        config.entries = {entry};
        config.Init();
        EXPECT_EQ(config.IsSpeculativeAllowed(*Targeting(c.target)), c.speculative) << c.name;
    }
}

TEST_F(SpeculativeRequestConfigTest, UnknownClassesAreLoggedAndDebugEntriesNeedADebugBuild) {
    Entry debugOnly = Listing({"AcceptTos"}, true);
    debugOnly.debugOnly = true;
    // The unknown name stands first in its list, which shows that it is skipped and the names
    // behind it still take effect.
    config.entries = {Listing({"NoSuchRequest", "UpdateSettings"}, true), debugOnly};
    config.Init();
    std::vector<std::string> errors;
    // Keeps the errors alone, so that messages of other levels cannot break the exact comparison.
    for (const auto& entry : logger->Entries()) {
        if (entry.level == korv::LogLevel::Error) errors.push_back(entry.text);
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"Request NoSuchRequest does not exist (in SpeculativeRequestConfig)"}));
    EXPECT_TRUE(config.IsSpeculativeAllowed(Status::UpdateSettings()));
    // The expected value is the build's own flag, so the test holds in debug builds, where the
    // entry counts, and in others, where AcceptTos falls back to refused.
    EXPECT_EQ(config.IsSpeculativeAllowed(Status::AcceptTos()), korv::BuildVersion::Debug);
}

// Instance returns a reference that must be asked for anew after a reload: before any load it
// gives the default of 0.3, then the loaded object itself, then the default again.
TEST(TelemetryConfigTest, TheInstanceFollowsTheLoadedSetAndFallsBackToTheDefaults) {
    RegisterOnce();
    EXPECT_FLOAT_EQ(TelemetryConfig::Instance().slowResponse_TimeoutSeconds, 0.3f);
    auto loaded = std::make_shared<TelemetryConfig>();
    loaded->slowResponse_TimeoutSeconds = 2.5f;
    testing::LoadedConfigs configs({loaded});
    EXPECT_EQ(&TelemetryConfig::Instance(), loaded.get());
    // A reload without a telemetry config leaves none of the replaced set behind.
    configs.Reload({});
    EXPECT_FLOAT_EQ(TelemetryConfig::Instance().slowResponse_TimeoutSeconds, 0.3f);
}

// The flag refuses even a holder of 5 tokens. Next, held tokens allow without a look at the rest:
// that case passes on a store outside the set, from an unlisted country and at level 1. With no
// tokens, store, country and level must all agree.
TEST(WebTokensConfigTest, FlagTokensStoreCountryAndLevelDecideInThatOrder) {
    RegisterOnce();
    const struct {
        const char* name;
        bool disabled;
        std::int32_t tokens;
        PlatformStore store;
        std::vector<Country> countries;
        std::int32_t level;
        bool available;
    } cases[] = {
        {"disabled by the flag", true, 5, PlatformStore::GooglePlay, {}, 10, false},
        {"holding tokens on another store", false, 5, PlatformStore::Amazon, {Country::DE}, 1, true},
        {"another store", false, 0, PlatformStore::Amazon, {}, 10, false},
        {"any country", false, 0, PlatformStore::GooglePlay, {}, 10, true},
        {"country not listed", false, 0, PlatformStore::GooglePlay, {Country::DE}, 10, false},
        {"country listed", false, 0, PlatformStore::AppStore, {Country::DE, Country::RU}, 10, true},
        {"level below", false, 0, PlatformStore::GooglePlay, {}, 4, false},
        {"level reached", false, 0, PlatformStore::GooglePlay, {}, 5, true},
    };
    for (const auto& c : cases) {
        testing::ABTestProfile profile(korv::Timestamp(1'000'000));
        profile.Module<ProfileExtra>().SetFlag(ProfileFlag::WebTokensDisabled, c.disabled);
        profile.inventory.CurrencyOf(CurrencyType::WebTokens).count = c.tokens;
        profile.inventory.level = c.level;
        profile.Module<Status>().pstore = c.store;
        // The same country for all cases; an empty country list lets it through, and a list
        // without RU does not.
        profile.Module<Status>().loginCountry = Country::RU;
        WebTokensConfig config;
        // The platforms are a set of bits in one enum value, and the casts are there because the
        // two stores are combined as integers.
        config.platforms = static_cast<PlatformStore>(static_cast<std::int32_t>(PlatformStore::GooglePlay) |
                                                      static_cast<std::int32_t>(PlatformStore::AppStore));
        config.countries = c.countries;
        // The limit is inclusive: level 4 is refused and level 5 accepted.
        config.minLevel = 5;
        EXPECT_EQ(config.IsAvailable(), c.available) << c.name;
        // The profile is local to the loop body, so it must not stay current once the case is
        // over.
        korv::Profile::SetCurrent(nullptr);
    }
}

}  // namespace
}  // namespace tamrows::configs
