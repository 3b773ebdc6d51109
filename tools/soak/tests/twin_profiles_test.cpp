#include "tools/soak/detail/twin_profiles.h"

#include <gtest/gtest.h>

#include <bson/bson.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "shared/economy/inventory.h"
#include "shared/framework/serialization/serialization.h"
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

}  // namespace
}  // namespace tamrows::soak::detail
