/*
 * Runs the SmallSystems popups one at a time and checks the request each sends, the screen and
 * texts that follow the answer, and when the next popup gets its turn. The tests open the main
 * screen, pass a popup and then a RecordingPopup to AutoScreens::ShowLater, answer the request and
 * read the top screen. The recorder's count of showings tells whether the queue was held or moved
 * on. The last test compares the popups' text keys with the two sample locale files.
 */
#include "client/features/retention/chores/start_up_popups.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/features/retention/chores/tests/support/popup_chores_world.h"
#include "shared/configs/catalog/core/update_app_actions.h"
#include "shared/configs/catalog/core/update_rewards_claim.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/localization/static_localization.h"
#include "shared/modules/home/scenes.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using Popups = SmallSystems;

// An update action awarding `resources` from player level `level`, with a message key (none for
// an empty text).
std::shared_ptr<configs::UpdateAppResourcesAward> ResourcesAward(std::int32_t fileId, const std::string& message, std::int32_t level) {
    auto award = std::make_shared<configs::UpdateAppResourcesAward>();
    award->fileId = korv::FileId(fileId);
    // The message doubles as the key's default text, which placeholder() returns, so a test can
    // tell from the text which award was chosen. Without a message the award keeps no key at all.
    if (!message.empty()) award->message = korv::localization::Lkey<>(std::optional<std::string>("Sample.Update." + message), message);
    configs::UpdateAppResourcesAward::Block block;
    block.level = level;
    block.resources = {ItemStack::Cash(1)};
    // A single variant, so the award matches when the player has reached that one level and not
    // otherwise.
    award->variants = {block};
    return award;
}

// ---- Update rewards ----

TEST(StartUpPopups, UpdateRewardsDescriptionFollowsTheLastMatchingAward) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::int32_t>> awards;  // message (empty: no key), level
        std::int32_t playerLevel;
        std::size_t awardedStacks;  // the update rewards list one stack
        const char* description;
    };
    // An award counts when its level is within the player's 3, and the last one with a key wins.
    // When none counts, the stacks decide: 2 awarded against 1 listed means that something extra
    // came, so the text speaks of changes in the game, while 1 against 1 gives the plain gift
    // text.
    const Case cases[] = {
        {"both match: the later one", {{"First", 1}, {"Second", 1}}, 3, 3, "Second"},
        {"the later one above the level", {{"First", 1}, {"Second", 5}}, 3, 3, "First"},
        {"the later one without a key", {{"First", 1}, {"", 1}}, 3, 3, "First"},
        {"none matches, more stacks than listed", {{"First", 9}}, 3, 2, "В связи с обновлением в игре произошли изменения. Вот вам за это подарок!"},
        {"none matches, the listed stacks", {{"First", 9}}, 3, 1, "Пожалуйста, вот Ваш подарок!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupChoresWorld w;
        auto config = configs::testing::MakeItem<configs::UpdateAppActions>(0x7601, "UpdateAppActions");
        // This one listed stack is what the awardedStacks of the last two cases is measured
        // against.
        config->updateRewards = {ItemStack::Money(10)};
        std::int32_t fileId = 1;
        // File ids rise in list order, so the later award also has the higher id.
        for (const auto& [message, level] : c.awards) config->elements.push_back(ResourcesAward(fileId++, message, level));
        w.world.configs->Reload({w.world.home, w.world.lagoon, config});
        w.profile.inventory.level = c.playerLevel;

        const auto description = Popups::ClaimUpdateRewards::ChooseDescription(Popups::ClaimUpdateRewards::UnprocessedActions(),
                                                                                c.awardedStacks);
        // The description arrives as a general localized string; the cast reaches the key type,
        // whose default text can be compared without loading a locale.
        const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(description.get());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->placeholder(), c.description);
    }
}

TEST(StartUpPopups, UpdateRewardsFreeTheQueueOnceTheirScreenIsOpenAndTheNextPopupWaitsForTheMainScreen) {
    PopupChoresWorld w;
    auto config = configs::testing::MakeItem<configs::UpdateAppActions>(0x7601, "UpdateAppActions");
    config->updateRewards = {ItemStack::Money(10)};
    config->elements.push_back(ResourcesAward(1, "First", 0));
    w.world.configs->Reload({w.world.home, w.world.lagoon, config});
    w.status.serverVersion = 1;
    // Has to come before ShowLater: with the main screen on top the first popup starts at once,
    // and its request is checked without running a frame.
    w.OpenMainScreen();
    auto claim = std::make_shared<Popups::ClaimUpdateRewards>();
    auto next = std::make_shared<RecordingPopup>();
    AutoScreens::ShowLater(claim);
    AutoScreens::ShowLater(next);
    ASSERT_EQ(w.world.Sent<Status::ClaimUpdateRewards>().size(), 1u);
    EXPECT_EQ(w.world.Sent<Status::ClaimUpdateRewards>()[0]->clientVersion, korv::BuildVersion::Parameters().build);

    w.PlayLocally();
    ASSERT_EQ(w.Top(), w.reward);
    EXPECT_EQ(w.Header(), "Подарок за обновление!");
    // Playing the claim processes the action, so the text can only come from a list taken before
    // the answer.
    EXPECT_EQ(w.Description(), "First") << "the action that was still to run names the description";
    // The reward screen is still open here, yet the popup's task is done. What holds the next
    // popup back is the screen on top and not the task.
    EXPECT_TRUE(AutoScreens::activeCloseTask.IsCompleted()) << "the claim no longer holds the queue";
    // Asks the queue outright to show the next popup, so the zero below means that it refused and
    // not that nobody asked.
    AutoScreens::CheckShowScreens();
    w.world.Frames(3);
    EXPECT_EQ(next->shown, 0) << "the next popup waits while the reward screen is on top";

    w.CloseTop();
    AutoScreens::CheckShowScreens();
    w.world.Frames(3);
    EXPECT_EQ(next->shown, 1);
}

// ---- Mail popups ----

TEST(StartUpPopups, AnAdminAwardShowsWhatItsAcceptAwardedUnderItsHeaderAndNothingWhenItAwardedNothing) {
    struct Case {
        const char* name;
        modules::AdminAwardMail::Type type;
        std::vector<ItemStack> awards;
        bool settledBefore;  // accepted already (queued twice, or settled elsewhere)
        const char* header;   // null: no screen
    };
    // The two compensation kinds share one header. The last two cases show no screen for different
    // reasons: one mail carries no awards, and the other has awards that were taken earlier.
    const Case cases[] = {
        {"personal award", modules::AdminAwardMail::Type::PersonalAward, {ItemStack::Money(5)}, false, "Получите награду"},
        {"personal compensation", modules::AdminAwardMail::Type::PersonalCompensation, {ItemStack::Money(5)}, false, "Получите компенсацию"},
        {"mass compensation", modules::AdminAwardMail::Type::MassCompensation, {ItemStack::Money(5)}, false, "Получите компенсацию"},
        {"awards nothing", modules::AdminAwardMail::Type::PersonalAward, {}, false, nullptr},
        {"no longer in the mailbox", modules::AdminAwardMail::Type::PersonalAward, {ItemStack::Money(5)}, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupChoresWorld w;
        auto mail = std::make_shared<modules::AdminAwardMail>();
        mail->awardType = c.type;
        mail->awards = c.awards;
        w.Mail(mail, "award-1");
        // Settles the mail behind the popup's back. The popup still sends its accept, as the check
        // for one request shows, but gets no awards from it.
        if (c.settledBefore) w.mailbox.AcceptMailByGuid("award-1");
        w.OpenMainScreen();
        auto next = std::make_shared<RecordingPopup>();
        AutoScreens::ShowLater(std::make_shared<Popups::AcceptAdminAward>(mail));
        AutoScreens::ShowLater(next);
        const auto accepts = w.world.Sent<modules::Mailbox::AcceptMail>();
        ASSERT_EQ(accepts.size(), 1u);
        EXPECT_EQ(accepts[0]->guids, std::vector<std::string>{"award-1"});

        w.PlayLocally();
        if (c.header == nullptr) {
            EXPECT_EQ(w.Top(), w.hud) << "no screen";
            EXPECT_EQ(next->shown, 1) << "the queue moves on";
            // The remaining checks need an open reward screen, which these cases do not have.
            continue;
        }
        ASSERT_EQ(w.Top(), w.reward);
        EXPECT_EQ(w.Header(), c.header);
        EXPECT_EQ(w.Description(), "<none>");
        EXPECT_EQ(next->shown, 0);
        w.CloseTop();
        // Closing the screen is enough to move the queue here; the test makes no CheckShowScreens
        // call of its own.
        w.world.Frames(3);
        EXPECT_EQ(next->shown, 1);
    }
}

TEST(StartUpPopups, AwardMailHeadersByKind) {
    auto offerWall = std::make_shared<modules::OfferWallAwardMail>();
    auto iap = std::make_shared<modules::AdminIAPAwardMail>();
    // Returns a marker for a null header or one that is not a key, so a wrong kind of header fails
    // the comparison instead of crashing.
    const auto text = [](const korv::localization::LStringPtr& header) {
        const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(header.get());
        return key != nullptr ? key->placeholder() : std::string("<other>");
    };
    EXPECT_EQ(text(Popups::AcceptAdminAward::GetHeaderFromAwardMail(offerWall.get())), "Награда за выполнение задания");
    EXPECT_EQ(text(Popups::AcceptAdminAward::GetHeaderFromAwardMail(iap.get())), "Reward");
    // A null mail is accepted and gets the same general header as a mail kind without a header of
    // its own.
    EXPECT_EQ(text(Popups::AcceptAdminAward::GetHeaderFromAwardMail(nullptr)), "Reward");
}

TEST(StartUpPopups, AWebShopPaymentShowsThePaymentCompleteScreenOnlyWhenPaid) {
    struct Case {
        const char* name;
        float amountUsd;
        std::vector<ItemStack> purchased;
        bool paymentComplete;
        bool giftScreen;
    };
    // The sign of the amount picks the screen: above 0 the payment-complete screen, 0 or less the
    // gift screen. The last case was paid too, but with nothing awarded neither screen appears.
    const Case cases[] = {
        {"paid", 4.99f, {ItemStack::Cash(50)}, true, false},
        {"exactly 0: a gift", 0.0f, {ItemStack::Cash(50)}, false, true},
        {"below 0: a gift", -1.0f, {ItemStack::Cash(50)}, false, true},
        {"nothing awarded", 4.99f, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupChoresWorld w;
        // Sets what the accept will hand over. It is separate from the mail's own contents list,
        // which the test uses only for the log line.
        w.purchased = c.purchased;
        auto mail = std::make_shared<modules::XsollaWebPaymentMail>();
        mail->AmountUsd = c.amountUsd;
        mail->TransactionId = 7001;
        // A recognisable text that the check at the end looks for in the log; receipts must not be
        // written there in any of the cases.
        mail->Receipt = "receipt-secret-4f9c";
        mail->PurchaseContents = std::vector<std::string>{"50_cash", "1_box"};
        w.Mail(mail, "shop-1");
        w.OpenMainScreen();
        auto next = std::make_shared<RecordingPopup>();
        AutoScreens::ShowLater(std::make_shared<Popups::AcceptXsollaPayment>(mail));
        AutoScreens::ShowLater(next);
        w.world.Frames(3);

        EXPECT_EQ(w.paymentCompleteShown.size(), c.paymentComplete ? 1u : 0u);
        // Compared as a yes or no, so the cases without a gift also prove that the gift screen did
        // not open.
        EXPECT_EQ(w.Top() == w.reward, c.giftScreen);
        if (c.giftScreen) {
            EXPECT_EQ(w.Header(), "Подарок в веб-магазине");
        }
        // An empty award leaves the player without a screen, so the log has to carry enough to
        // trace the payment: the mail's guid, the transaction and the purchase contents. The queue
        // still moves on.
        if (c.purchased.empty()) {
            EXPECT_TRUE(w.world.Logged("[XSolla] Payment mail shop-1 (transaction 7001) awarded nothing; purchase contents: 50_cash, 1_box"));
            EXPECT_EQ(next->shown, 1);
        }
        EXPECT_FALSE(w.world.Logged("receipt-secret-4f9c"));
    }
}

// ---- Failures ----

TEST(StartUpPopups, ARefusedRequestEndsOnlyItsPopup) {
    struct Case {
        const char* name;
        // A function and not a ready popup, so that each popup is created after the world of its
        // own case.
        std::function<std::shared_ptr<IShowLaterScreen>(PopupChoresWorld&)> popup;
        const char* refusal;
    };
    const Case cases[] = {
        {"one-time award", [](PopupChoresWorld&) {
             auto popup = std::make_shared<Popups::CollectOneTimeReward>();
             // The other popups in this table are used as constructed; this one is given its text
             // before it is queued.
             popup->rewardText = std::make_shared<korv::localization::Lkey<>>("Reward text");
             return std::shared_ptr<IShowLaterScreen>(popup);
         }, "Award already collected"},
        {"update rewards", [](PopupChoresWorld&) { return std::shared_ptr<IShowLaterScreen>(std::make_shared<Popups::ClaimUpdateRewards>()); },
         "Update rewards not valid"},
        {"pending party", [](PopupChoresWorld&) { return std::shared_ptr<IShowLaterScreen>(std::make_shared<Popups::CompletePendingParty>()); },
         "Party is not active"},
        {"character meeting", [](PopupChoresWorld&) { return std::shared_ptr<IShowLaterScreen>(std::make_shared<Popups::MeetCharacterAwaiter>()); },
         "Character is not active yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupChoresWorld w;
        w.OpenMainScreen();
        auto next = std::make_shared<RecordingPopup>();
        AutoScreens::ShowLater(c.popup(w));
        AutoScreens::ShowLater(next);
        // Exactly one request is waiting, so the refusal below can only hit the one sent by the
        // popup under test.
        ASSERT_EQ(w.world.sender->pending.size(), 1u);
        w.Refuse(c.refusal);
        EXPECT_EQ(w.Top(), w.hud) << "no screen";
        // A lock left behind by a refused request would block the interface, so its release is
        // checked along with the queue.
        EXPECT_FALSE(w.screens->locked());
        EXPECT_EQ(next->shown, 1) << "the queue goes on";
    }
}

// ---- New-player experience ----

TEST(StartUpPopups, ExitingTheNewPlayerExperienceOutsideAHomeSceneDoesNotMoveThePlayer) {
    PopupChoresWorld w;
    // Loads the lagoon, which is not a home scene, and runs the load to its end before the popup
    // starts.
    auto [scene, raw] = w.world.Run(w.world.controller->LoadScene(World::Scene(World::kLagoonGuid), nullptr, nullptr, ""));
    ASSERT_NE(scene, nullptr);
    // Clears what the scene load itself sent, so that the later check for no pending requests
    // speaks about the exit alone.
    w.world.AnswerRequests();  // the scene's telemetry
    Popups::ExitNpeMode exit;
    // Called directly instead of through the queue, so the test can hold the task and see how it
    // ends. The popup is a local declared before the task and so outlives it.
    korv::Task<void> run = exit.ShowScreen();
    ASSERT_EQ(w.world.Sent<modules::Scenes::CompleteNewPlayerExperience>().size(), 1u);
    w.PlayLocally();
    w.world.Frames(5);
    EXPECT_TRUE(w.world.sender->pending.empty());
    // Completion without a fault shows that staying in the current scene is a normal end of the
    // exit and not an error.
    EXPECT_TRUE(run.IsCompleted());
    EXPECT_FALSE(run.IsFaulted());
    EXPECT_TRUE(w.world.Sent<modules::Scenes::Warp>().empty()) << "no move home";
    EXPECT_EQ(w.world.controller->currentScene(), scene);
}

TEST(StartUpPopups, AMeetingOffersItselfOnce) {
    PopupChoresWorld w;
    auto meeting = std::make_shared<Popups::MeetCharacterAwaiter>();
    meeting->Activate();
    // The second call finds the meeting already offered and adds nothing, so repeated activations
    // cannot fill the queue with the same popup.
    meeting->Activate();
    EXPECT_EQ(PopupChoresWorld::Queued<Popups::MeetCharacterAwaiter>().size(), 1u);
    EXPECT_EQ(meeting->screenPriority(), 50);
}

// ---- Texts ----

// The popups' keys after the static key pass, each with its text in both sample locales (the
// Russian one the key's own default).
TEST(StartUpPopups, ThePopupTextsAreInBothSampleLocales) {
    // The environment variable wins over the default set at build time, so the test can run
    // against a source tree in another place.
    const char* given = std::getenv("TAMROWS_SOURCE_DIR");
    const std::string source = given != nullptr ? given : TAMROWS_DEFAULT_SOURCE_DIR;
    const auto read = [&](const char* name) {
        // A file that cannot be opened gives an empty text. The key searches below then fail, so a
        // wrong path cannot pass unnoticed.
        std::ifstream file(source + "/content/bundles/ui/" + name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    const std::string english = read("5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d51.json");
    const std::string russian = read("5c1e0a7d2b3f4e6a8d9c0b1a2f3e4d52.json");
    using korv::localization::StaticLocalization;
    for (const auto& type : {Popups::ClaimUpdateRewards::KeyClass(), Popups::AcceptAdminAward::KeyClass(),
                             Popups::AcceptXsollaPayment::KeyClass()}) {
        // Has to run before the fields are read, because this pass gives the static keys their
        // names.
        StaticLocalization::LocalizeStaticKeys(type);
        for (const auto& field : type.fields) {
            const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(field.key);
            ASSERT_NE(key, nullptr);
            const std::string name = key->key().value_or("");
            SCOPED_TRACE(name);
            // A result of 0 from rfind with start position 0 means that the name begins with this
            // prefix, built from the popup's type name.
            EXPECT_EQ(name.rfind("Misc.SmallSystems." + type.name + ".", 0), 0u);
            // For English only the presence of the key is checked, since its text differs from the
            // default held in the code.
            EXPECT_NE(english.find("\"key\": \"" + name + "\""), std::string::npos);
            // Matches the raw file text, including the line break and six spaces between key and
            // value. Reformatting the locale file or changing a default text on one side alone
            // makes this fail.
            EXPECT_NE(russian.find("\"key\": \"" + name + "\",\n      \"value\": \"" + key->placeholder() + "\""), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace tamrows::client::testing
