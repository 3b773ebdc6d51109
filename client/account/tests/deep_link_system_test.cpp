#include "client/account/deep_link_system.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/json/parse.hpp>

#include "client/gui/components/custom_layouts.h"
#include "client/gui/core/ingame_action_popups.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/connection_seams.h"
#include "client/sdk/plugins/attribution/attribution_services.h"
#include "client/startup/ingame_actions.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/economy/global_keys.h"
#include "shared/modules/mail/mailbox.h"

namespace tamrows::client::testing {
namespace {

using configs::ItemStack;
using DeepLinkMap = std::map<std::string, std::string>;

// An in-game action of one route that records each run with its values.
class DeepLinkRecordingAction final : public BaseIngameAction {
public:
    DeepLinkRecordingAction(std::string route, std::shared_ptr<std::vector<std::string>> runs)
        : route_(std::move(route)), runs_(std::move(runs)) {}
    std::string Route() const override { return route_; }
    korv::Task<void> Execute(const ActionValues&) override {
        runs_->push_back(route_);
        return korv::Task<void>::Completed();
    }

private:
    std::string route_;
    std::shared_ptr<std::vector<std::string>> runs_;
};

// The deep-link set as an ordered map, for comparing.
DeepLinkMap StoredDeepLinks() {
    DeepLinkMap stored;
    for (const auto& [key, value] : DeepLinkSystem::DeepLinkParameters) stored[key] = value;
    return stored;
}

// A widget world with the banner main screen on top (so popups show), the in-game actions
// "battlepass" and "cart" recording their runs behind the popup queue, a reward screen as its
// scene builds it, and the process-wide link state forgotten before and after.
class DeepLinkSystemTest : public PopupTest {
protected:
    DeepLinkSystemTest() {
        AutoScreens::ResetAll();
        DeepLinkSystem::ResetProcessState();
        savedActionSeams = BaseIngameAction::Seams();
        InstallIngameActionPopups();
        IngameActions::CreateSystem();
        IngameActions::Instance()->AddActions({std::make_shared<DeepLinkRecordingAction>("battlepass", runs),
                                               std::make_shared<DeepLinkRecordingAction>("cart", runs)});
        rewards = &RewardScreenStage("Rewards");
        OpenBannerHud();
        world.Frames();
    }
    ~DeepLinkSystemTest() override {
        AutoScreens::ResetAll();
        BaseIngameAction::Seams() = savedActionSeams;
        DeepLinkSystem::ResetProcessState();
    }

    // A new initialisation event's system, initialised, and a few frames for the popup queue.
    DeepLinkSystem& Initialise() {
        DeepLinkSystem::CreateSystem();
        DeepLinkSystem::Instance()->Init();
        world.Frames(3);
        return *DeepLinkSystem::Instance();
    }
    // The ClaimPromoCode requests sent so far.
    std::vector<modules::Mailbox::ClaimPromoCode*> Claims() const {
        std::vector<modules::Mailbox::ClaimPromoCode*> claims;
        for (const auto& request : sender->sent) {
            if (auto* claim = dynamic_cast<modules::Mailbox::ClaimPromoCode*>(request.get())) claims.push_back(claim);
        }
        return claims;
    }
    // Answers the oldest pending request, a claim, with the result and rewards.
    void AnswerClaim(modules::ClaimPromoCodeResult result, std::vector<ItemStack> stacks) {
        auto claim = std::dynamic_pointer_cast<modules::Mailbox::ClaimPromoCode>(sender->pending.front());
        ASSERT_NE(claim, nullptr);
        sender->pending.pop_front();
        claim->response = std::make_shared<modules::Mailbox::ClaimPromoCodeResponse>();
        claim->response->result = result;
        claim->response->rewards = std::move(stacks);
        claim->korv::RequestBase<void>::Success(korv::SharedMessage());
        world.Frames(3);
    }
    bool RewardScreenOpen() const { return rewards->visible(); }

    IngameActionSeams savedActionSeams;
    std::shared_ptr<std::vector<std::string>> runs = std::make_shared<std::vector<std::string>>();
    RewardScreen* rewards = nullptr;
};

// Each link merges into the set on its own: the query split on "&" and "=" as it stands, later
// values replacing earlier ones; a link without a query, or one that is no absolute URI, replaces
// the stored text but merges nothing and raises nothing.
TEST_F(DeepLinkSystemTest, LinksMergeTheirQueryPiecesAsTheyStand) {
    struct Case {
        const char* name;
        std::vector<std::string> links;
        DeepLinkMap stored;
        int changes;
        std::optional<std::string> lastText;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"bare key and pair", {"tmw://start?a&b=1"}, {{"a", ""}, {"b", "1"}}, 1, "tmw://start?a&b=1", "Deep link activated: tmw://start?a&b=1"},
        {"second = drops the rest", {"tmw://start?k=v=w"}, {{"k", "v"}}, 1, "tmw://start?k=v=w", nullptr},
        {"later value wins", {"tmw://start?a=1&a=2"}, {{"a", "2"}}, 1, "tmw://start?a=1&a=2", nullptr},
        {"empty piece is the empty key", {"tmw://start?a&&b"}, {{"", ""}, {"a", ""}, {"b", ""}}, 1, "tmw://start?a&&b", nullptr},
        {"nothing unescaped", {"tmw://start?gift=a%20b&open=battlepass%3Fx%3D1"},
         {{"gift", "a%20b"}, {"open", "battlepass%3Fx%3D1"}}, 1, std::nullopt, nullptr},
        {"links merge", {"tmw://start?a=1&b=2", "tmw://start?a=3"}, {{"a", "3"}, {"b", "2"}}, 2, "tmw://start?a=3", nullptr},
        {"no query", {"tmw://start?a=1", "tmw://invite/abc"}, {{"a", "1"}}, 1, "tmw://invite/abc", nullptr},
        {"bare ?", {"tmw://start?"}, {}, 0, "tmw://start?", nullptr},
        {"fragment is no query", {"tmw://start#x?a=1"}, {}, 0, std::nullopt, nullptr},
        {"opaque form", {"tmw:start?a=1"}, {{"a", "1"}}, 1, std::nullopt, nullptr},
        {"empty text ignored", {"tmw://start?a=1", ""}, {{"a", "1"}}, 1, "tmw://start?a=1", nullptr},
        {"no scheme", {"gift=LOCALGIFT"}, {}, 0, "gift=LOCALGIFT",
         "[DeepLinkSystem] The link is no absolute URI (it names no scheme); no parameter is taken from it"},
        {"a path", {"/data/gift?gift=1"}, {}, 0, std::nullopt, "(it names no scheme)"},
        {"a space", {"tmw://start?gift=a b"}, {}, 0, "tmw://start?gift=a b", "(it holds a space)"},
        {"a control character", {std::string("tmw://start?a=1\nb=2")}, {}, 0, std::nullopt, "(it holds a control character)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeepLinkSystem::ResetProcessState();
        DeepLinkSystem& system = Initialise();
        int changes = 0;
        const korv::Subscription counting = system.deepLinkChanged.Subscribe([&changes] { ++changes; });
        for (const std::string& link : c.links) DeepLinkSystem::OnDeepLinkReceived(link);
        EXPECT_EQ(StoredDeepLinks(), c.stored);
        EXPECT_EQ(changes, c.changes);
        if (c.lastText) {
            EXPECT_EQ(DeepLinkSystem::deepLinkString, c.lastText);
        }
        if (c.logged) {
            EXPECT_TRUE(world.Logged(c.logged)) << c.logged;
        }
    }
}

// The initialisation opens "open" (even empty), else the first legacy key in their order, through
// the in-game actions behind the popup queue; the legacy key's value does not count.
TEST_F(DeepLinkSystemTest, InitialisationOpensTheNamedActionOnceThePopupQueueIsFree) {
    struct Case {
        const char* link;
        std::vector<std::string> opened;
        const char* logged;
    };
    const std::vector<Case> cases{
        {"tmw://start?cart=1&battlepass=cart", {"battlepass"}, nullptr},
        {"tmw://start?battlepass&open=cart", {"cart"}, nullptr},
        {"tmw://start?open=cart%3Fx%3D1", {}, "[IngameActions] Unknown action 'cart%3Fx%3D1'"},
        {"tmw://start?open=cart?x=1", {"cart"}, nullptr},
        {"tmw://start?open", {}, "[IngameActions] Unknown action ''"},
        {"tmw://start?open=https://example.com/page", {}, nullptr},
        {"tmw://start?expedition_x=1", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        DeepLinkSystem::ResetProcessState();
        runs->clear();
        DeepLinkSystem::OnDeepLinkReceived(c.link);
        Initialise();
        world.Frames(5);
        EXPECT_EQ(*runs, c.opened);
        if (c.logged) {
            EXPECT_TRUE(world.Logged(c.logged)) << c.logged;
        }
        EXPECT_TRUE(AutoScreens::free()) << "the popup step has ended";
    }
    // The set is never cleared: the next initialisation opens the action again.
    runs->clear();
    DeepLinkSystem::OnDeepLinkReceived("tmw://start?open=battlepass");
    Initialise();
    Initialise();
    world.Frames(5);
    EXPECT_EQ(*runs, (std::vector<std::string>{"battlepass", "battlepass"}));
}

// Deferred links merge every entry but the null ones in the value's text form, and raise the
// change on the current system only; the slots route the attribution layer's links here and copy
// the set into each login.
TEST_F(DeepLinkSystemTest, DeferredLinksMergeTheirTextFormsAndTheSlotsReachTheSet) {
    DeepLinkSystem& first = Initialise();
    int firstChanges = 0;
    const korv::Subscription onFirst = first.deepLinkChanged.Subscribe([&firstChanges] { ++firstChanges; });
    DeepLinkSystem& second = Initialise();
    int secondChanges = 0;
    const korv::Subscription onSecond = second.deepLinkChanged.Subscribe([&secondChanges] { ++secondChanges; });

    const ConnectionSeams savedConnection = ConnectionSeams::Current();
    const AttributionServices savedAttribution = AttributionServices::Current();
    DeepLinkSystem::InstallSeams();
    DeepLinkSystem::OnDeepLinkReceived("tmw://start?n=old&skip=kept");
    AttributionServices::DeferredDeepLinkReceived(boost::json::parse(
        R"({"skip":null,"n":5,"s":"a b","t":true,"f":false,"d":1.5,"big":18446744073709551615,"o":{"k":[1]},"":""})").as_object());
    EXPECT_EQ(StoredDeepLinks(), (DeepLinkMap{{"", ""}, {"big", "18446744073709551615"}, {"d", "1.5"}, {"f", "False"}, {"n", "5"},
                                    {"o", R"({"k":[1]})"}, {"s", "a b"}, {"skip", "kept"}, {"t", "True"}}));
    EXPECT_EQ(firstChanges, 0);
    EXPECT_EQ(secondChanges, 2);
    const korv::SlotMap<std::string, std::string> login = ConnectionSeams::Current().deepLinkParameters();
    EXPECT_EQ(login.size(), DeepLinkSystem::DeepLinkParameters.size());
    EXPECT_EQ(login.at(std::string("s")), "a b");
    ConnectionSeams::Current() = savedConnection;
    AttributionServices::Current() = savedAttribution;
}

// "hidden" counts by its presence, whatever its value; the launch switch stores it empty.
TEST_F(DeepLinkSystemTest, HiddenVersionsFollowThePresenceOfHidden) {
    EXPECT_FALSE(DeepLinkSystem::allowHiddenVersions());
    DeepLinkSystem::OnDeepLinkReceived("tmw://start?hidden=0");
    EXPECT_TRUE(DeepLinkSystem::allowHiddenVersions());
    DeepLinkSystem::setAllowHiddenVersions(false);
    EXPECT_FALSE(DeepLinkSystem::allowHiddenVersions());
    DeepLinkSystem::setAllowHiddenVersions(true);
    EXPECT_EQ(DeepLinkSystem::GetDeepLinkArgument("hidden"), "");
}

// The invitation readers: a stored link that begins with the configured invitation link (in any
// letter case) is an invitation, else "deep_link_value" says; the arguments are the sub keys.
TEST_F(DeepLinkSystemTest, AnInvitationLinkIsAnInviteWhateverTheParametersSay) {
    auto invitations = configs::testing::MakeItem<configs::InvitationData>(0x300, "invitations");
    configs::testing::SetLoadedField(*invitations, "link", std::string("https://invite.example/p/"));
    configs::testing::LoadedConfigs loaded({invitations});
    struct Case {
        const char* link;
        std::optional<std::string> value, argument, argument2;
    };
    const std::vector<Case> cases{
        {"tmw://start?deep_link_value=promo&deep_link_sub1=7", "promo", "7", std::nullopt},
        {"HTTPS://Invite.Example/p/42?deep_link_value=promo", "invite", "7", std::nullopt},
        {"tmw://start?deep_link_sub2=spring", "promo", "7", "spring"},
        {"https://invite.example/q/1", "promo", "7", "spring"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        DeepLinkSystem::OnDeepLinkReceived(c.link);
        EXPECT_EQ(DeepLinkSystem::DeepLinkValue(), c.value);
        EXPECT_EQ(DeepLinkSystem::DeepLinkArgument(), c.argument);
        EXPECT_EQ(DeepLinkSystem::DeepLinkArgument2(), c.argument2);
    }
    std::string value;
    EXPECT_TRUE(DeepLinkSystem::TryGetDeepLinkArgument("deep_link_sub2", value));
    EXPECT_EQ(value, "spring");
    EXPECT_FALSE(DeepLinkSystem::TryGetDeepLinkArgument("gift", value));
}

// The gift is claimed trimmed and in upper case under a screen lock, and the answer's rewards show
// on the reward screen; the next initialisation claims it again, and an answer without rewards
// (already claimed) shows nothing.
TEST_F(DeepLinkSystemTest, TheGiftIsClaimedOnceAndItsRewardsShown) {
    DeepLinkSystem::OnDeferredDeepLinkReceived(boost::json::parse(R"({"gift":" localgift "})").as_object());
    Initialise();
    ASSERT_EQ(Claims().size(), 1u);
    EXPECT_EQ(Claims()[0]->code, "LOCALGIFT");
    EXPECT_TRUE(world.controller->locked()) << "the screen is locked while the claim waits";
    AnswerClaim(modules::ClaimPromoCodeResult::Success, {ItemStack::Money(25)});
    EXPECT_FALSE(world.controller->locked());
    ASSERT_TRUE(RewardScreenOpen());
    EXPECT_EQ(Shown(rewards->awardList), std::vector<ItemStack>{ItemStack::Money(25)});
    EXPECT_EQ(rewards->header->text()->Text(), GlobalKeys::Reward.Text());
    world.Frames(40);
    rewards->OutsideClick();
    world.Frames(40, 0.1f);
    ASSERT_FALSE(RewardScreenOpen());

    Initialise();
    ASSERT_EQ(Claims().size(), 2u);
    EXPECT_EQ(Claims()[1]->code, "LOCALGIFT");
    AnswerClaim(modules::ClaimPromoCodeResult::AlreadyClaimed, {});
    EXPECT_FALSE(world.controller->locked());
    EXPECT_FALSE(RewardScreenOpen()) << "nothing to show";
    EXPECT_TRUE(AutoScreens::free());
}

// A failed claim releases the lock and ends the popup with its error; an empty or blank code sends
// nothing.
TEST_F(DeepLinkSystemTest, AFailedClaimReleasesTheLockAndAnEmptyCodeSendsNothing) {
    DeepLinkSystem::OnDeepLinkReceived("tmw://start?gift=");
    Initialise();
    DeepLinkSystem::OnDeferredDeepLinkReceived(boost::json::parse(R"({"gift":" \t "})").as_object());
    Initialise();
    EXPECT_TRUE(Claims().empty());

    DeepLinkSystem::OnDeepLinkReceived("tmw://start?gift=NOPE");
    Initialise();
    ASSERT_EQ(Claims().size(), 1u);
    Refuse("the message box is down");
    world.Frames(3);
    EXPECT_FALSE(world.controller->locked());
    EXPECT_FALSE(RewardScreenOpen());
    EXPECT_TRUE(world.Logged("the message box is down"));
    EXPECT_TRUE(AutoScreens::free());
}

}  // namespace
}  // namespace tamrows::client::testing
