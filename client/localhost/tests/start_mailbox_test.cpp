/*
 * Checks that StartMailbox hands a player the welcome mail until its id is marked, and that the
 * mark outlives the mailbox object. StartMailOf does the lookups on one mailbox over a temporary
 * folder. The steps run in order, since the id read by the first lookup is the one marked later.
 */
#include "client/localhost/start_mailbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "shared/framework/serialization/serialization.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::client {
namespace {

// A fresh profile folder, removed with the object.
struct StartMailFolder {
    StartMailFolder() : path(std::filesystem::temp_directory_path() / ("tamrows-startmail-" + std::to_string(std::random_device()()))) {
        std::filesystem::create_directories(path);
    }
    ~StartMailFolder() {
        // The error_code overload reports a failed removal without throwing, which would end the
        // program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

quarnel::pmb::MessageList StartMailOf(StartMailbox& box, const std::string& player, const char* type = "player") {
    return box.GetAllUnprocessedMessagesAsync(std::make_shared<quarnel::pmb::Identifier>(player, type), quarnel::CancellationToken())
        .GetResult();
}

TEST(StartMailbox, EveryPlayerFindsTheWelcomeAwardUntilItIsMarkedAndNeverAgainAfter) {
    // The comma expression runs both registrations once per process, even if the test is repeated.
    static const bool registered = (RegisterSharedLogic(), korv::ReflectionInitialization::Initialize(), true);
    (void)registered;
    StartMailFolder folder;
    StartMailbox box(folder.path);

    const auto first = StartMailOf(box, "device-1");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->Type, std::optional<std::string>("AdminAwardMail"));
    ASSERT_TRUE(first[0]->Data.has_value());
    modules::AdminAwardMail award;
    korv::Serialization::Deserialize(*first[0]->Data, award);
    EXPECT_EQ(award.awardee, std::optional<std::string>("start"));
    EXPECT_EQ(award.awardType, modules::AdminAwardMail::Type::PersonalAward);
    // The comparison covers order too, money before cash. The scripted session's cash total of 86
    // includes these 3, so a new amount changes that test as well.
    EXPECT_EQ(award.awards, (std::vector<configs::ItemStack>{configs::ItemStack::Money(25), configs::ItemStack::Cash(3)}));
    const auto again = StartMailOf(box, "device-1");
    ASSERT_EQ(again.size(), 1u);
    // Marking takes an id and no player, so the id has to stay the same between lookups for a mark
    // to find its mail.
    EXPECT_EQ(again[0]->Id, first[0]->Id) << "the same mail until it is taken over";
    EXPECT_TRUE(StartMailOf(box, "device-1", "generated").empty()) << "only players have one";

    box.MarkAsProcessedMessage(korv::Guid::NewGuid());
    EXPECT_EQ(StartMailOf(box, "device-1").size(), 1u) << "another id marks nothing";
    box.MarkAsProcessedMessage(first[0]->Id);
    EXPECT_TRUE(StartMailOf(box, "device-1").empty());
    EXPECT_TRUE(std::filesystem::exists(folder.path / "device-1.startmail"));
    // A second mailbox on the same folder shares no memory with the first, so its empty answer has
    // to come from the stored mark.
    EXPECT_TRUE(StartMailbox(folder.path).GetAllUnprocessedMessagesAsync(std::make_shared<quarnel::pmb::Identifier>("device-1", "player"),
                                                                         quarnel::CancellationToken())
                    .GetResult()
                    .empty())
        << "a later process keeps the mark";
    EXPECT_EQ(StartMailOf(box, "device-2").size(), 1u) << "each player has a gift of their own";

    // A player id that names no file of its own keeps its mark in memory only.
    const auto odd = StartMailOf(box, "../outside");
    ASSERT_EQ(odd.size(), 1u);
    box.MarkAsProcessedMessage(odd[0]->Id);
    EXPECT_TRUE(StartMailOf(box, "../outside").empty());
    // Joined to the folder, "../outside" plus ".startmail" would land one level up, in the
    // temporary directory itself, so that is where the test looks for a stray file.
    EXPECT_FALSE(std::filesystem::exists(folder.path.parent_path() / "outside.startmail"));
}

}  // namespace
}  // namespace tamrows::client
