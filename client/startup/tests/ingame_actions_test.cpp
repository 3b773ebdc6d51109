/*
 * Checks how an action text is parsed, matched to a route, reported and finally shown. The fixture
 * replaces the static logger, request sender and action seams with recorders, and the seams write
 * to one list so that tests can compare the order of calls as text. Opening a routed action sends
 * its report first, then waits for the popups to be free, and only then queues the action or shows
 * its screen. Web addresses take another way: they go to the URL opener or to an error log, with
 * no report.
 */
#include "client/startup/ingame_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/startup/ingame_action_kinds.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/runtime/request_base.h"
#include "shared/runtime/request_sender.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client {
namespace {

class RecordingSender final : public korv::IRequestSender {
public:
    void Call(std::shared_ptr<korv::RequestBase<void>> request) override { sent.push_back(std::move(request)); }
    std::vector<std::shared_ptr<korv::RequestBase<void>>> sent;
};

template <class T>
std::shared_ptr<T> Named(const char* name) {
    // The asset name is set by hand because no asset file is decoded here. It is the name that a
    // run's report carries as its detail.
    auto action = std::make_shared<T>();
    action->assetName = name;
    return action;
}

// The eight action kinds loaded into a fresh system, fake seams that record what was asked, and a
// sender that keeps the requests.
class IngameActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        korv::Logger::SetCurrent(logger);
        korv::IRequestSender::SetCurrent(sender);
        // The seams are shared by the whole process, so the old set is copied before any of them
        // is replaced.
        saved = BaseIngameAction::Seams();
        IngameActionSeams& seams = BaseIngameAction::Seams();
        seams.openUrl = [this](const std::string& url) { asked.push_back("open " + url); };
        seams.showLater = [this](std::shared_ptr<BaseIngameAction> action, std::int32_t priority) {
            asked.push_back("queue " + action->Route() + " " + std::to_string(priority));
            // Keeping the action lets a test play the popup queue itself and call ShowScreen when
            // it chooses.
            queued = action;
        };
        seams.showCartEvent = [this] {
            asked.push_back("cart screen");
            return korv::Task<void>::Completed();
        };
        seams.showUpdate = [this] {
            asked.push_back("update screen");
            return korv::Task<void>::Completed();
        };
        // With popupsFree unset the wait is over at once, which is what most tests want. A test
        // that needs a real wait fills it first.
        seams.waitPopupsFree = [this] { return popupsFree ? popupsFree->GetTask() : korv::Task<void>::Completed(); };
        actions->AddActions({expedition, cart, tutorial, Named<IngameActionBattlePassScreen>("battlepass"),
                             Named<IngameActionGotoEventLocation>("goto"), Named<IngameActionGotoXsolla>("web"),
                             Named<IngameActionPointAtTimerGift>("gift"), update});
    }
    void TearDown() override {
        // The fakes capture this fixture, so they must be taken out before it is destroyed.
        BaseIngameAction::Seams() = saved;
        korv::IRequestSender::SetCurrent(nullptr);
        korv::Logger::SetCurrent(nullptr);
    }

    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    IngameActionSeams saved;
    std::shared_ptr<IngameActions> actions = std::make_shared<IngameActions>();
    std::shared_ptr<IngameActionExpeditionScreen> expedition = Named<IngameActionExpeditionScreen>("ExpeditionAction");
    std::shared_ptr<IngameActionCartEventScreen> cart = Named<IngameActionCartEventScreen>("cart");
    std::shared_ptr<IngameActionRunTutorial> tutorial = Named<IngameActionRunTutorial>("tutorial");
    std::shared_ptr<IngameActionShowUpdate> update = Named<IngameActionShowUpdate>("update");
    std::shared_ptr<BaseIngameAction> queued;
    std::optional<korv::TaskCompletionSource<void>> popupsFree;
    std::vector<std::string> asked;
};

TEST_F(IngameActionsTest, ParsingFindsTheRouteAndOnlyDeclaredValues) {
    using V = ActionValues;
    struct Case {
        const char* text;
        std::optional<std::string> route;
        V values;
    };
    // Values come in declared order (exp, quest), not in the order of the text. A name that is
    // absent gives nullopt, while one without '=' gives an empty string. In "exp=a=b" the value
    // ends at the second '=', leaving "a", and in "exp=a?quest=b" the second '?' ends it and quest
    // is not found. "%20" becomes a space, but the malformed "%zz" and "%2" stay as written.
    // Routes are case-sensitive, so "Cart" matches nothing.
    const std::vector<Case> cases{
        {"expedition?exp=meadow&quest=", "expedition", V{"meadow", ""}},
        {"expedition", "expedition", V{std::nullopt, std::nullopt}},
        {"expedition?quest=q%20one&exp", "expedition", V{"", "q one"}},
        {"expedition?exp=a=b&quest=%zz%2", "expedition", V{"a", "%zz%2"}},
        {"expedition?exp=a?quest=b", "expedition", V{"a", std::nullopt}},
        {"expedition?  ", "expedition", V{std::nullopt, std::nullopt}},
        {"cart?x=1", "cart", V{}},
        {"tutorial?", "tutorial", V{}},
        {"tutorial", "tutorial", V{}},
        {"", std::nullopt, V{}},
        {"?exp=1", std::nullopt, V{}},
        {"Cart", std::nullopt, V{}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<configs::IngameActionRef> action;
        ActionValues values;
        EXPECT_EQ(actions->ParseAction(c.text, action, values), c.route.has_value()) << c.text;
        // On a failed parse the action must stay null, which this turns into nullopt for the
        // comparison.
        EXPECT_EQ(action ? std::optional<std::string>(action->Route()) : std::nullopt, c.route) << c.text;
        EXPECT_EQ(values, c.values) << c.text;
    }
}

TEST_F(IngameActionsTest, TheFirstActionOfARouteWins) {
    // The null entry checks that AddActions passes over it without failing.
    actions->AddActions({Named<IngameActionCartEventScreen>("second cart"), nullptr});
    EXPECT_TRUE(logger->Contains("[IngameActions] Duplicate action with route 'cart'"));
    EXPECT_EQ(actions->actionsByRoute().at("cart"), cart);
}

TEST_F(IngameActionsTest, ARunIsReportedThenQueuedAndShownByThePopupQueue) {
    const korv::Task<void> run = actions->OpenIngameAction("expedition?exp=meadow&quest=");
    ASSERT_TRUE(run.IsCompleted());
    EXPECT_TRUE(logger->Contains("[IngameAction] Starting action 'expedition?exp=meadow&quest='"));
    ASSERT_EQ(sender->sent.size(), 1u);
    const auto* report = dynamic_cast<const Status::SendEvent*>(sender->sent[0].get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->action, "IngameActionRun");
    // The detail is the asset name and not the route, while the transaction id keeps the full text
    // with its parameters.
    EXPECT_EQ(report->detail, "ExpeditionAction");
    EXPECT_EQ(report->transactionId, "expedition?exp=meadow&quest=");
    EXPECT_EQ(expedition->expName, "meadow");
    EXPECT_EQ(expedition->questName, "");
    // Nothing is on screen yet: the run has only handed the action to the queue, with priority 50.
    EXPECT_EQ(asked, (std::vector<std::string>{"queue expedition 50"}));

    (void)actions->OpenIngameAction("expedition");
    // Both runs use the same action object, so the second one must clear the "meadow" left by the
    // first.
    EXPECT_FALSE(expedition->expName.has_value());
    ASSERT_TRUE(queued->ShowScreen().IsCompleted());
    EXPECT_TRUE(logger->Contains("[IngameActionExpeditionScreen] Trying to show screen for unknown expedition '' (quest '')"));

    asked.clear();
    (void)actions->OpenIngameAction("cart?x=1");
    EXPECT_EQ(queued, cart);
    (void)queued->ShowScreen();
    // Opening the cart adds only the queue entry. The screen entry comes from the ShowScreen call
    // above.
    EXPECT_EQ(asked, (std::vector<std::string>{"queue cart 50", "cart screen"}));
}

TEST_F(IngameActionsTest, AnActionWaitsUntilThePopupQueueIsFree) {
    // From here on the wait stays open until SetResult is called.
    popupsFree.emplace();
    const korv::Task<void> run = actions->OpenIngameAction("update");
    EXPECT_EQ(sender->sent.size(), 1u) << "reported before it waits";
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(run.IsCompleted());
    // The rest of the run continues inside this call, so the checks below need no further pumping.
    popupsFree->SetResult();
    EXPECT_TRUE(run.IsCompleted());
    // There is no "queue" entry, as this action shows its screen directly after the wait.
    EXPECT_EQ(asked, (std::vector<std::string>{"update screen"}));
}

TEST_F(IngameActionsTest, WebAddressesGoToTheOpenerOnlyWhenAbsolute) {
    struct Case {
        const char* text;
        bool opened;
    };
    // A text that begins with "http" is treated as an address even when it is not one, so
    // "httpcart" is refused as an address and not looked up as a route. The other refused rows
    // have no host, a port that is not a number, or a space in the host.
    for (const Case& c : std::vector<Case>{{"https://example.org/news?id=1", true},
                                           {"https://EXAMPLE.org", true},
                                           {"http://user@host:8080/x", true},
                                           {"http", false},
                                           {"httpcart", false},
                                           {"http://", false},
                                           {"http:///path", false},
                                           {"https://host:port/", false},
                                           {"http://exa mple.org", false}}) {
        // The count and the log check below are per text, so both recorders start empty each time.
        asked.clear();
        logger->Clear();
        (void)actions->OpenIngameAction(c.text);
        EXPECT_EQ(asked.size(), c.opened ? 1u : 0u) << c.text;
        EXPECT_EQ(logger->Contains("Not an absolute http address"), !c.opened) << c.text;
        // The list of sent requests is not cleared between rows, so it must stay empty over the
        // whole table.
        EXPECT_TRUE(sender->sent.empty()) << "never the route table: " << c.text;
    }
    (void)actions->OpenIngameAction("nowhere?x=1");
    EXPECT_TRUE(logger->Contains("[IngameActions] Unknown action 'nowhere?x=1'"));
}

}  // namespace
}  // namespace tamrows::client
