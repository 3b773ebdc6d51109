/*
 * Sends commands to a ServerProfile and compares the answer, its patch and the stored profile
 * behind it. A save writes into the ProfileData the test handed over, so tests copy it first when
 * they need the earlier state. Commands form a chain of hashes: a pre hash has to match the stored
 * one, and the post hash of a successful command becomes the pre hash of the next. After a failure
 * the stored hash stays, so the next command starts from the same hash again. The shared world
 * supplies the profiles, the commands and the recorders for reports and statistics.
 */
#include "shared/runtime/server_profile.h"

#include <gtest/gtest.h>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/runtime/request_scope.h"
#include "shared/runtime/tests/support/profile_test_world.h"

namespace korv::testing {

struct SearchInfo : ProfileMetaInfo {
    std::int32_t level = 0;
    BOOST_DESCRIBE_CLASS(SearchInfo, (), (level), (), ())
};

}  // namespace korv::testing

// Stands outside korv::testing because a template can be specialized only from a namespace that
// encloses it, and before the first use of the traits for this type.
template <>
struct korv::SerializationTraits<korv::testing::SearchInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};

namespace korv::testing {
namespace {

// Decodes one module from a patch or a stored profile. A missing entry fails the test and yields a
// default module, so the remaining checks still run without touching a null pointer.
template <class T>
T Read(const ProfileData& data, const std::string& name) {
    T module;
    const Bytes* bytes = data[name];
    EXPECT_NE(bytes, nullptr) << name;
    if (bytes) Serialization::Deserialize(std::span<const std::uint8_t>(*bytes), module);
    return module;
}

// Suits rules that finish without waiting. GetResult rethrows a failure of the rule, which the
// EXPECT_THROW checks depend on; the test of a waiting rule calls Handle itself.
SharedLogicResult HandleNow(ServerProfile& profile, const std::shared_ptr<SharedMessage>& command) {
    return profile.Handle(command, 99).GetResult();
}

class ServerProfileTest : public ::testing::Test {
protected:
    void SetUp() override { Serialization::RegisterType<SearchInfo>(); }
    ProfileWorld world;
};

TEST_F(ServerProfileTest, RejectsInProtocolOrderAndLeavesTheProfileUnchanged) {
    struct Case {
        const char* module;
        const char* method;
        std::optional<std::string> preHash;
        bool login;
        bool banned;
        ErrorType expected;
        const char* message;
    };
    // Most rows break several rules at once, so the expected error shows which check comes first.
    // The first row has an unknown method, a stale hash and a ban, and must report the method. A
    // stale hash gives AuthDesync for a login and ConcurrentConnection otherwise, both ahead of
    // the ban. The last row has no pre hash, so it passes the hash check and ends at the ban.
    const Case cases[] = {
        {"Wallet", "Nope", "stale", false, true, ErrorType::MethodNotExists, "Method Wallet.Nope does not exist"},
        {"Status", "Login", "stale", true, true, ErrorType::AuthDesync, "AuthDesync"},
        {"Wallet", "Earn", "stale", false, true, ErrorType::ConcurrentConnection, "ConcurrentConnection"},
        {"Wallet", "Earn", "h0", false, true, ErrorType::UserBanned, "User banned"},
        {"Wallet", "Earn", std::nullopt, false, true, ErrorType::UserBanned, "User banned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.module) + "." + c.method);
        auto source = ProfileWorld::StoredProfile(5);
        Status status;
        // Stored at the running build, so the extra save that a new build brings does not take
        // part here.
        status.version = BuildVersion::Parameters().build;
        status.banned = c.banned;
        source->Set("Status", ProfileWorld::Stored(status));
        // A copy by value, since the profile under test holds the same ProfileData as source.
        const ProfileData before = *source;
        auto profile = world.Server(source);
        // The world outlives the cases of this loop; without the clear, the count of one report
        // would fail from the second case on.
        world.shared->reports.clear();
        Wallet::Earn earn;
        earn.amount = 3;
        auto command = ProfileWorld::Command(c.module, c.method, earn, 100, c.preHash, "h1", c.login);
        try {
            HandleNow(*profile, command);
            ADD_FAILURE() << "no failure";
        } catch (const SharedLogicException& error) {
            EXPECT_EQ(error.errorType(), c.expected);
            EXPECT_STREQ(error.what(), c.message);
        }
        EXPECT_EQ(source->Hash, before.Hash);
        EXPECT_EQ(source->Data, before.Data);
        ASSERT_EQ(world.shared->reports.size(), 1u);
        // The report joins the call and the error, for example "Wallet.Earn: User banned".
        EXPECT_EQ(world.shared->reports[0], std::string(c.module) + "." + c.method + ": " + c.message);
    }
}

TEST_F(ServerProfileTest, BannedPlayerLogsInAndMissingPreHashIsNeverRejected) {
    auto source = ProfileWorld::StoredProfile(5);
    Status status;
    status.version = BuildVersion::Parameters().build;
    status.banned = true;
    source->Set("Status", ProfileWorld::Stored(status));
    auto profile = world.Server(source);
    const SharedLogicResult result =
        HandleNow(*profile, ProfileWorld::Command("Status", "Login", Status::Login(), 100, "h0", "h1", true));
    EXPECT_EQ(result.Message()->Id, 7);
    // The same ban refuses Wallet.Earn in the test above; a login with a matching hash is saved
    // like any other command.
    EXPECT_EQ(source->Hash, "h1");
    EXPECT_TRUE(profile->online);
}

TEST_F(ServerProfileTest, NewBuildSavesEveryValidatedDifferenceAndDropsUnknownModules) {
    const std::int32_t build = BuildVersion::Parameters().build;
    // One build behind the running one, which is what makes the first command check and save all
    // modules.
    auto source = ProfileWorld::StoredProfile(5, build - 1);
    Garden untended;
    // Stored with tended unset, which validation sets; the bytes then differ and Garden enters the
    // patch.
    untended.flowers = 2;
    source->Set("Garden", ProfileWorld::Stored(untended));
    // A module without stored bytes is created, so Journal enters the patch as a new one.
    source->Data.erase("Journal");
    // No module has this name. Its bytes are well formed, so it is dropped for its name and not
    // for its content.
    source->Set("Obsolete", ProfileWorld::Stored(Journal()));
    auto profile = world.Server(source);
    const SharedLogicResult result = HandleNow(*profile, ProfileWorld::Command("Status", "Ping", Status::Ping(), 100, "h0", "h1"));
    const ProfileData& patch = *result.Message()->ProfileData;
    std::vector<std::string> names;
    for (const auto& [name, bytes] : patch.Data) names.push_back(name);
    // The wallet validates to its stored bytes, so it is re-saved without a patch entry. The patch
    // lists modules in the order they were saved.
    EXPECT_EQ(names, (std::vector<std::string>{"Status", "Garden", "Journal"}));
    EXPECT_EQ(Read<Status>(patch, "Status").version, build);
    EXPECT_TRUE(Read<Garden>(patch, "Garden").tended);
    EXPECT_EQ(patch.Hash, "h1");
    EXPECT_EQ(source->Hash, "h1");
    EXPECT_EQ(source->Data.count("Obsolete"), 0u);
    // The patch and the stored profile must hold the same bytes, or a reader of the patch would
    // drift away from the store.
    EXPECT_EQ(source->Data.at("Garden"), patch.Data.at("Garden"));
}

TEST_F(ServerProfileTest, FailedRuleIsUndoneSoTheNextSaveHoldsNoneOfIt) {
    auto source = ProfileWorld::StoredProfile(5);
    auto profile = world.Server(source);
    const ProfileData before = *source;

    Wallet::Earn failing;
    failing.amount = 10;
    failing.plant = true;
    // The rule throws only after it has earned and planted, so there are real changes to take
    // back.
    failing.failAtEnd = true;
    EXPECT_THROW(HandleNow(*profile, ProfileWorld::Command("Wallet", "Earn", failing, 100, "h0", "h1")), AssertionException);
    EXPECT_EQ(source->Hash, "h0");
    EXPECT_EQ(source->Data, before.Data);
    // Both the mark and the value must return: a mark left behind would put Wallet into the next
    // save, and a value left behind would be saved with it.
    EXPECT_FALSE(profile->Dirty<Wallet>());
    EXPECT_EQ(profile->GetModuleInstance<Wallet>().coins, 5);

    Wallet::Earn earn;
    earn.amount = 3;
    // Starts from "h0" again because the failed command never moved the hash. Coins become 5 + 3 =
    // 8, and the journal holds one entry with total 3, so nothing of the failed 10 is left.
    const SharedLogicResult result = HandleNow(*profile, ProfileWorld::Command("Wallet", "Earn", earn, 101, "h0", "h2"));
    const ProfileData& patch = *result.Message()->ProfileData;
    EXPECT_EQ(Read<Wallet>(patch, "Wallet").coins, 8);
    EXPECT_EQ(Read<Journal>(patch, "Journal").entries, 1);
    EXPECT_EQ(Read<Journal>(patch, "Journal").total, 3);
    // This command does not plant, so a Garden entry could come only from the failed one.
    EXPECT_EQ(patch.Data.contains("Garden"), false);
    EXPECT_EQ(Read<Garden>(*source, "Garden").flowers, 2);
    EXPECT_EQ(source->Hash, "h2");
}

// Whatever state the modules a failing rule changes were in (loaded by the rule itself, saved by
// the last request, changed outside a rule and not yet saved), the undo leaves the profile as a
// twin that never ran the rule: the same module states and changed marks, and the same patch and
// stored profile after the next request.
TEST_F(ServerProfileTest, UndoOfAFailedRuleLeavesTheProfileAsATwinThatNeverRanIt) {
    enum class Before { NotLoaded, Saved, ChangedUnsaved };
    for (const Before before : {Before::NotLoaded, Before::Saved, Before::ChangedUnsaved}) {
        SCOPED_TRACE(static_cast<int>(before));
        Garden untended;
        untended.flowers = 2;
        auto failed = ProfileWorld::StoredProfile(5);
        failed->Set("Garden", ProfileWorld::Stored(untended));
        // A separate copy, so that saves of one profile cannot show up in the other.
        auto twin = std::make_shared<ProfileData>(*failed);
        auto profile = world.Server(failed);
        auto undisturbed = world.Server(twin);
        for (ServerProfile* each : {profile.get(), undisturbed.get()}) {
            // With no earlier command, the failing rule is the first to load the modules, and the
            // undo has to cope with a load made during the rule.
            if (before == Before::NotLoaded) continue;
            Wallet::Earn earn;
            earn.amount = 1;
            earn.plant = true;
            HandleNow(*each, ProfileWorld::Command("Wallet", "Earn", earn, 100, "h0", "h1"));
            if (before == Before::ChangedUnsaved) {
                // Changes made between commands belong to nobody's rule, so the undo must keep
                // them. Coins go 5 + 1 + 100 = 106, the failing rule adds 10, and the undo has to
                // return to 106, not to the saved 6.
                static_cast<Garden&>(each->GetModule(typeid(Garden), false)).flowers += 10;
                static_cast<Wallet&>(each->GetModule(typeid(Wallet), false)).coins += 100;
            }
        }
        // The preparing command moved the hash to "h1"; without it the stored profile is still at
        // "h0".
        const std::string preHash = before == Before::NotLoaded ? "h0" : "h1";
        Wallet::Earn failing;
        failing.amount = 10;
        failing.plant = true;
        failing.failAtEnd = true;
        EXPECT_THROW(HandleNow(*profile, ProfileWorld::Command("Wallet", "Earn", failing, 101, preHash, "h2")),
                     AssertionException);
        EXPECT_EQ(failed->Data, twin->Data);
        EXPECT_EQ(profile->Dirty<Wallet>(), undisturbed->Dirty<Wallet>());
        EXPECT_EQ(profile->Dirty<Garden>(), undisturbed->Dirty<Garden>());

        Wallet::Earn earn;
        earn.amount = 3;
        earn.plant = true;
        // Both profiles get the very same command, so a difference in the answers can come only
        // from the failed rule.
        const auto command = ProfileWorld::Command("Wallet", "Earn", earn, 102, preHash, "h3");
        const SharedLogicResult result = HandleNow(*profile, command);
        const SharedLogicResult expected = HandleNow(*undisturbed, command);
        EXPECT_EQ(result.Message()->ProfileData->Data, expected.Message()->ProfileData->Data);
        EXPECT_EQ(*result.Message()->Data, *expected.Message()->Data);
        EXPECT_EQ(failed->Data, twin->Data);
        EXPECT_EQ(Serialization::Serialize(profile->GetModuleInstance<Garden>()),
                  Serialization::Serialize(undisturbed->GetModuleInstance<Garden>()));
        EXPECT_EQ(Serialization::Serialize(profile->GetModuleInstance<Wallet>()),
                  Serialization::Serialize(undisturbed->GetModuleInstance<Wallet>()));
        EXPECT_TRUE(Read<Garden>(*failed, "Garden").tended) << "the validation of the rule's load stays";
    }
}

TEST_F(ServerProfileTest, RuleThatWaitsFinishesLaterAndTheCallerKeepsItsOwnScope) {
    auto source = ProfileWorld::StoredProfile(5);
    auto profile = world.Server(source);
    // Kept to check that Handle puts back whichever profile was current before, both when it
    // finishes at once and when it finishes later.
    Profile* const outer = Profile::current();
    Wallet::Earn earn;
    earn.amount = 1;
    HandleNow(*profile, ProfileWorld::Command("Wallet", "Earn", earn, 100, "h0", "h1"));
    EXPECT_EQ(RequestScope::Current(), nullptr);
    EXPECT_EQ(Profile::current(), outer);

    // The failing pass goes first because it leaves the hash at "h1", which the second pass needs
    // as well. In the other order the success would move the hash to "h2" and the failing command
    // would be rejected before its rule ran.
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail);
        // The first pass completes its gate, so the second needs a new one; otherwise the rule
        // would run through without waiting.
        Wallet::EarnLater::gate = TaskCompletionSource<>();
        const ProfileData before = *source;
        Wallet::EarnLater later;
        later.amount = 3;
        later.failAtEnd = fail;
        Task<SharedLogicResult> handled = profile->Handle(ProfileWorld::Command("Wallet", "EarnLater", later, 101, "h1", "h2"), 0);
        ASSERT_FALSE(handled.IsCompleted());
        // The request's scope stays with its own flow; its profile stays current until it ends.
        EXPECT_EQ(RequestScope::Current(), nullptr);
        EXPECT_EQ(Profile::current(), profile.get());
        // The rest of the rule, with its save or undo, runs inside this call, so the task is
        // complete on the next line.
        Wallet::EarnLater::gate.SetResult();
        ASSERT_TRUE(handled.IsCompleted());
        EXPECT_EQ(Profile::current(), outer);
        EXPECT_EQ(RequestScope::Current(), nullptr);
        if (fail) {
            EXPECT_THROW(handled.GetResult(), AssertionException);
            EXPECT_EQ(source->Hash, "h1");
            EXPECT_EQ(source->Data, before.Data);
            // 6 is the stored 5 plus the 1 earned at the start; the 3 of this rule were taken
            // back.
            EXPECT_EQ(profile->GetModuleInstance<Wallet>().coins, 6);
            EXPECT_EQ(world.shared->reports.back(), "Wallet.EarnLater: Earn refused");
        } else {
            const SharedMessage& answer = *handled.GetResult().Message();
            EXPECT_EQ(answer.Id, 7);
            // The second pass builds on the undone state: 6 + 3 = 9. A leftover of the failed pass
            // would give 12.
            EXPECT_EQ(Read<Wallet>(*answer.ProfileData, "Wallet").coins, 9);
            EXPECT_EQ(source->Hash, "h2");
            EarnResponse response;
            Serialization::Deserialize(std::span<const std::uint8_t>(*answer.Data), response);
            EXPECT_EQ(response.coins, 9);
        }
    }
}

TEST_F(ServerProfileTest, UnchangedWritesMakeNoEntryAndAFreshHashWithoutPostHash) {
    auto source = ProfileWorld::StoredProfile(5);
    auto profile = world.Server(source);
    const SharedLogicResult result =
        HandleNow(*profile, ProfileWorld::Command("Wallet", "Look", Wallet::Look(), 100, std::nullopt, std::nullopt));
    const ProfileData& patch = *result.Message()->ProfileData;
    // An entry is made for changed bytes and not for a module that was merely opened for writing.
    EXPECT_TRUE(patch.Data.empty());
    ASSERT_TRUE(patch.Hash);
    // With no post hash in the command, the server makes one of 24 lowercase hex digits.
    EXPECT_EQ(patch.Hash->size(), 24u);
    EXPECT_EQ(patch.Hash->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(source->Hash, "");
}

TEST_F(ServerProfileTest, StatisticsLeaveAfterTheSaveAndAfterSaveOperationsWaitForTheHost) {
    auto source = ProfileWorld::StoredProfile(5);
    auto profile = world.Server(source);
    std::optional<std::string> hashWhenSent;
    // Notes the stored hash at the moment the events arrive: "h1" proves that the save came first,
    // "h0" would mean that the statistics left before it.
    world.events->onAdd = [&] { hashWhenSent = source->Hash; };
    int ran = 0;
    bool failNext = true;
    Status::Report::afterSaved = [&]() -> Task<void> {
        ++ran;
        // The exchange clears the flag before the throw, so only the first run fails and later
        // ones succeed.
        if (std::exchange(failNext, false)) throw std::runtime_error("mailbox down");
        co_return;
    };
    const SharedLogicResult result = HandleNow(*profile, ProfileWorld::Command("Status", "Report", Status::Report(), 100, "h0", "h1"));
    EXPECT_EQ(hashWhenSent, "h1");
    EXPECT_EQ(world.events->received.size(), 1u);
    EXPECT_EQ(world.stats->received.size(), 1u);
    EXPECT_TRUE(result.ForceUpdate);
    // The command only queues the operation; it runs when the host calls OnProfileSaved, that is,
    // once the profile is really stored.
    EXPECT_EQ(ran, 0);

    HandleNow(*profile, ProfileWorld::Command("Status", "Report", Status::Report(), 101, "h1", "h2"));
    // Taken after both commands, so the difference at the end counts only the flushes of the
    // OnProfileSaved calls: one for the failed and the successful call together.
    const int flushes = world.events->flushes;
    EXPECT_THROW(profile->OnProfileSaved().GetResult(), std::runtime_error);
    EXPECT_EQ(ran, 1);
    // The failure reaches the host and the request for a forced update stays up; the next call
    // that succeeds takes it down.
    EXPECT_TRUE(profile->NeedForceUpdate());
    profile->OnProfileSaved().GetResult();
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(profile->NeedForceUpdate());
    EXPECT_EQ(world.events->flushes, flushes + 1);
}

TEST_F(ServerProfileTest, DisconnectTellsStatusAndSavesNothing) {
    auto source = ProfileWorld::StoredProfile(5);
    auto profile = world.Server(source);
    // The first message of a session runs at the server's real time, later ones at their own.
    HandleNow(*profile, ProfileWorld::Command("Status", "Ping", Status::Ping(), 90, "h0", "h1"));
    // A second ping is needed because only a later message runs at its own time, and that 100 is
    // what lastSeen must show below.
    HandleNow(*profile, ProfileWorld::Command("Status", "Ping", Status::Ping(), 100, "h1", "h2"));
    const ProfileData before = *source;
    const SharedLogicResult result = profile->OnDisconnected().GetResult();
    // No command is being answered here, so the message carries -1 in place of a command's Id.
    EXPECT_EQ(result.Message()->Id, -1);
    EXPECT_EQ(result.Message()->GameSessionTime, 5000);
    EXPECT_FALSE(profile->online);
    EXPECT_EQ(profile->GetModuleInstance<Status>().lastSeen, 100);
    // lastSeen and online changed in memory only; the stored bytes stay as the last command left
    // them.
    EXPECT_EQ(source->Data, before.Data);
}

TEST_F(ServerProfileTest, UnreadableModuleFailsWithItsDump) {
    auto source = ProfileWorld::StoredProfile(5);
    // Too few valid bytes for a Wallet. The dump in the message is the Base64 form of exactly
    // these five bytes.
    source->Set("Wallet", Bytes{5, 0, 0, 0, 1});
    auto profile = world.Server(source);
    try {
        HandleNow(*profile, ProfileWorld::Command("Wallet", "Look", Wallet::Look(), 100, "h0", "h1"));
        ADD_FAILURE() << "no failure";
    } catch (const ProfileLoadException& error) {
        EXPECT_STREQ(error.what(), "Module Wallet cannot be loaded. Dump: BQAAAAE=");
        // The original read error is kept inside, so the cause is not lost behind the message.
        EXPECT_TRUE(error.InnerException());
    }
}

TEST_F(ServerProfileTest, ExternalUpdateReplacesModulesAndMetaInfoIsWrittenWhenStale) {
    auto source = ProfileWorld::StoredProfile(5);
    auto profile = world.Server(source);
    HandleNow(*profile, ProfileWorld::Command("Status", "Ping", Status::Ping(), 100, "h0", "h1"));
    ProfileData given;
    Wallet rich;
    rich.coins = 99;
    given.Set("Wallet", ProfileWorld::Stored(rich));
    // With false, only the modules named in the given data are replaced and the others stay as
    // they are.
    profile->UpdateFromExternalSources(&given, false);
    auto info = std::make_shared<SearchInfo>();
    info->level = 4;
    profile->SetMetaInfo(info);
    const auto patch = profile->SaveChanged(std::nullopt);
    EXPECT_EQ(Read<Wallet>(*patch, "Wallet").coins, 99);
    ASSERT_TRUE(patch->AdditionalInfo);
    EXPECT_NE(patch->AdditionalInfo->Info.value_or("").find("level"), std::string::npos);
    // The info goes to the patch and to the stored profile in the same save, after which it no
    // longer counts as stale.
    EXPECT_EQ(source->AdditionalInfo, patch->AdditionalInfo);
    EXPECT_FALSE(profile->metaInfo()->IsStale());
    // No hash was passed to SaveChanged, so the patch got a newly made one.
    EXPECT_NE(patch->Hash, source->Hash);
    // A full update resets every module the given profile lacks to a new one.
    profile->UpdateFromExternalSources(&given, true);
    const auto full = profile->SaveChanged("h3");
    EXPECT_EQ(Read<Garden>(*full, "Garden").flowers, 0);
    // Wallet was given again with the same 99 coins that the last save stored, so its bytes are
    // equal and it makes no entry, while Garden falls from its stored flowers to 0.
    EXPECT_EQ(full->Data.count("Wallet"), 0u);
    ProfileData unknown;
    unknown.Set("Obsolete", ProfileWorld::Stored(rich));
    // An unknown name is an error here, unlike in a stored profile, where a new build drops it
    // silently.
    EXPECT_THROW(profile->UpdateFromExternalSources(&unknown, false), KeyNotFoundException);
}

}  // namespace
}  // namespace korv::testing
