#include "tools/soak/detail/twin_profiles.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "shared/configs/live/expeditions/game_data_cache.h"
#include "shared/configs/live/global/global_documents.h"
#include "shared/economy/inventory.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/modules/mail/mailbox.h"
#include "tools/soak/soak_run.h"

namespace tamrows::soak::detail {
namespace {

// A document of the named fields, each an int32, or a sub-document of int32 entries when its value
// list has more than one element, in the order given.
struct Field {
    const char* name;
    std::vector<std::pair<const char*, std::int32_t>> entries;
};

korv::Bytes Document(const std::vector<Field>& fields) {
    bson_t* document = bson_new();
    for (const Field& field : fields) {
        if (field.entries.size() == 1 && std::string(field.entries.front().first).empty()) {
            BSON_APPEND_INT32(document, field.name, field.entries.front().second);
            continue;
        }
        bson_t child;
        BSON_APPEND_DOCUMENT_BEGIN(document, field.name, &child);
        for (const auto& [key, value] : field.entries) BSON_APPEND_INT32(&child, key, value);
        bson_append_document_end(document, &child);
    }
    korv::Bytes bytes(bson_get_data(document), bson_get_data(document) + document->len);
    bson_destroy(document);
    return bytes;
}

const Field kLtv{"ltv", {{"", 3}}};
const Field kPending{"pendingPayments", {{"a", 1}, {"b", 2}}};
const Field kPendingSwapped{"pendingPayments", {{"b", 2}, {"a", 1}}};
const Field kHistory{"history", {{"x", 1}, {"y", 2}}};
const Field kHistorySwapped{"history", {{"y", 2}, {"x", 1}}};

TEST(KnownDivergenceTest, OnlyThePendingPaymentsSlotOrderIsKnown) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::pair<korv::Bytes, korv::Bytes>>> modules;
        bool known;
    };
    const Case cases[] = {
        {"the pending payments reordered", {{"Payments", {Document({kLtv, kPending}), Document({kLtv, kPendingSwapped})}}}, true},
        {"another Payments field reordered", {{"Payments", {Document({kLtv, kHistory}), Document({kLtv, kHistorySwapped})}}}, false},
        {"both Payments fields reordered",
         {{"Payments", {Document({kPending, kHistory}), Document({kPendingSwapped, kHistorySwapped})}}},
         false},
        {"the same reorder in another module", {{"Mailbox", {Document({kLtv, kPending}), Document({kLtv, kPendingSwapped})}}}, false},
        {"Payments' top-level order", {{"Payments", {Document({kLtv, kPending}), Document({kPending, kLtv})}}}, false},
        {"a value changed", {{"Payments", {Document({kLtv, kPending}), Document({kLtv, {"pendingPayments", {{"a", 1}, {"b", 3}}}})}}}, false},
        {"Payments beside another module",
         {{"Payments", {Document({kLtv, kPending}), Document({kLtv, kPendingSwapped})}},
          {"Mailbox", {Document({kLtv, kPending}), Document({kLtv, kPendingSwapped})}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korv::ProfileData a, b;
        std::vector<std::string> names;
        for (const auto& [name, sides] : c.modules) {
            a.Set(name, sides.first);
            b.Set(name, sides.second);
            names.push_back(name);
        }
        const auto known = KnownDivergence(a, b, names);
        EXPECT_EQ(known.has_value(), c.known);
        EXPECT_EQ(known.value_or("slot order"), "slot order");
    }
}

TEST(DifferingFieldsTest, NamesTheFieldsWhoseBytesDifferOrThatOneSideLacks) {
    EXPECT_EQ(DifferingFields(Document({kLtv, kPending}), Document({kLtv, kPendingSwapped})), std::vector<std::string>{"pendingPayments"});
    EXPECT_EQ(DifferingFields(Document({kLtv}), Document({kLtv, kHistory})), std::vector<std::string>{"history"});
    EXPECT_EQ(DifferingFields(Document({kLtv, kHistory}), Document({kLtv})), std::vector<std::string>{"history"});
    EXPECT_TRUE(DifferingFields(Document({kLtv, kHistory}), Document({kHistory, kLtv})).empty());
    EXPECT_EQ(DifferingFields({1, 2, 3}, Document({kLtv})), std::vector<std::string>{"(unreadable)"});
}

// The client loads its profile from the login answer as the connection does: what the answer
// holds, not the server's stored bytes; the next whole-profile check then sees the difference.
TEST(TwinProfilesTest, TheClientHoldsTheLoginAnswersProfileNotTheStoredOne) {
    StartSoak({});
    const auto folder = std::filesystem::temp_directory_path() / ("tamrows-soak-twins-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    korv::Random hashes(7);
    {
        TwinProfiles twins(folder, "twins-answer", korv::Duration::Zero, hashes);
        twins.SetTime(korv::Timestamp(1'780'000'000));
        twins.Login(nullptr);
        const auto stored = std::make_shared<korv::ProfileData>(twins.stored());
        korv::Bytes answered;
        twins.Login(stored, [&answered](korv::SharedMessage& answer) {
            Inventory inventory;
            korv::Serialization::Deserialize(*(*answer.ProfileData)["Inventory"], inventory);
            inventory.experience += 5;
            answered = korv::Serialization::Serialize(inventory);
            answer.ProfileData->Set("Inventory", answered);
        });
        ASSERT_NE(twins.client().GetRawSource()["Inventory"], nullptr);
        EXPECT_EQ(*twins.client().GetRawSource()["Inventory"], answered);
        EXPECT_NE(*twins.stored()["Inventory"], answered);
        const std::vector<Difference> found = twins.CheckWhole();
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.front().kind, "profile");
        EXPECT_EQ(found.front().modules, std::vector<std::string>{"Inventory"});
    }
    std::filesystem::remove_all(folder);
}

// A logger that keeps every line of this process.
class RecordingLogger final : public korv::ILogger {
public:
    void Log(std::string_view text) override { lines.emplace_back(text); }
    void LogWarning(std::string_view text) override { lines.emplace_back(text); }
    void LogError(std::string_view text) override { lines.emplace_back(text); }
    void LogException(const std::exception& error) override { lines.emplace_back(error.what()); }
    bool Saw(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(), [text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::vector<std::string> lines;
};

// What the server side writes of its own process (a cache rebuilt as after a config reload, a log
// line, the global documents it is fed) stays there when it runs in a child process; beside the
// client in this process the same writes land in the client's process, which the check sees.
TEST(TwinProfilesTest, StateWrittenOnTheServerSideOnlyIsNotSeenByTheClientInAChildProcess) {
    StartSoak({});
    const auto folder = std::filesystem::temp_directory_path() / ("tamrows-soak-apart-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto documents = configs::PromoCodesData::Instance();
    for (const bool child : {true, false}) {
        SCOPED_TRACE(child ? "a child process" : "this process");
        korv::Random hashes(8);
        auto recorder = std::make_shared<RecordingLogger>();
        // The client's process holds no promo codes: they are fed to the server.
        configs::PromoCodesData::SetInstance(nullptr);
        {
            TwinProfiles twins(folder, "twins-apart", korv::Duration::Zero, hashes, Account{false, 0}, ServerPlace{child, {}, {}});
            twins.SetTime(korv::Timestamp(1'780'000'000));
            twins.Login(nullptr);
            // Installed once the server side (here: its entry point, which sets the logger up) is up.
            korv::Logger::SetCurrent(recorder);
            const configs::GameDataCache* cache = configs::GameDataCache::Instance();
            const std::string line = "server-only line " + std::to_string(child);
            twins.server().WriteServerOnlyState(line);
            EXPECT_EQ(configs::GameDataCache::Instance() != cache, !child);
            EXPECT_EQ(recorder->Saw(line), !child);
            if (child) {
                // The server redeems the code from its own document; the client gets the result
                // (the server's patch), never the document.
                modules::Mailbox::ClaimPromoCode claim;
                claim.code = "LOCALPLAY";
                const Outcome outcome = twins.Run(SoakRequest::Of(claim), {});
                EXPECT_TRUE(outcome.serverOk) << outcome.serverError;
                EXPECT_FALSE(outcome.difference) << outcome.difference->report;
                EXPECT_EQ(configs::PromoCodesData::Instance()->GetByCode("LOCALPLAY"), nullptr);
                modules::Mailbox mailbox;
                korv::Serialization::Deserialize(*twins.client().GetRawSource()["Mailbox"], mailbox);
                EXPECT_EQ(mailbox.promoCodesRewarded.size(), 1u);
                EXPECT_TRUE(twins.CheckWhole().empty());
            }
        }
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
    }
    configs::PromoCodesData::SetInstance(documents);
    std::filesystem::remove_all(folder);
}

// A server process that cannot be run, or that exits, is named with what happened, not waited on.
TEST(TwinProfilesTest, AServerProcessThatCannotRunOrExitsIsReported) {
    StartSoak({});
    const auto folder = std::filesystem::temp_directory_path() / ("tamrows-soak-gone-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    struct Case {
        const char* program;
        const char* says;
    };
    for (const Case& c : {Case{"/nonexistent/tamrows_soak", "could not be run"}, Case{"/bin/false", "exited with status 1"}}) {
        SCOPED_TRACE(c.program);
        korv::Random hashes(9);
        TwinProfiles twins(folder, "twins-gone", korv::Duration::Zero, hashes, Account{false, 0}, ServerPlace{true, c.program, {}});
        twins.SetTime(korv::Timestamp(1'780'000'000));
        try {
            twins.Login(nullptr);
            ADD_FAILURE() << "logged in";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("The server process (") + c.program + ") " + c.says), std::string::npos)
                << error.what();
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tamrows::soak::detail
