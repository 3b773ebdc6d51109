#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/account/account_services.h"
#include "client/account/deep_link_system.h"
#include "client/account/settings/friends_system.h"
#include "client/account/settings/invite_friend_screen.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/message_box_popup.h"
#include "client/kernel/game_callbacks.h"
#include "client/kernel/local_storage.h"
#include "client/kernel/trigger_system.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/progression/invitations.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/memory_logger.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/modules/mail/personal_mail.h"
#include "shared/modules/social/friends.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::client::testing {

// What one screen that opened during a popup showed.
struct ShownScreen {
    std::string kind;  // "reward", "invite"
    // The texts' source texts (the keys' own) and the texts as shown without a locale (only what
    // their parameters render).
    std::string header, description, headerShown, descriptionShown;
    std::vector<configs::ItemStack> rewards;
    bool avatar = false;
};

// The widget world's profile with every other module the shared rules reach (the observers of the
// events a reward raises) made empty on first use. Current while it lives.
class FriendsProfile final : public korv::ClientProfile {
public:
    explicit FriendsProfile(WidgetProfile& base) : base_(base) {
        korv::Profile::SetCurrent(this);
        initialized = true;
    }
    ~FriendsProfile() override { korv::Profile::SetCurrent(&base_); }
    std::string id() const override { return base_.id(); }
    korv::ModuleBase& GetModule(std::type_index type, bool create) override {
        if (const auto found = base_.modules.find(type); found != base_.modules.end()) return *found->second;
        auto& made = extra_[type];
        if (!made) {
            const korv::ModuleTypeInfo* info = korv::ModuleBase::GetModuleType(type);
            if (info == nullptr) return base_.GetModule(type, create);
            made = info->factory();
        }
        return *made;
    }
    korv::Timestamp time() const override { return base_.time(); }
    std::string hash() const override { return {}; }
    void setHash(std::string_view) override {}
    void ApplyClientPatch(const korv::ProfileData&) override {}

private:
    WidgetProfile& base_;
    std::map<std::type_index, std::unique_ptr<korv::Module<>>> extra_;
};

// The friend invitations played locally: a test account ("client", invitations enabled) of level 6
// created an hour ago, the Friends, Mailbox and Status modules, and invitations that pay 10 Money per
// invitee with 5 Cash at the second and 9 Cash at the fourth, up to 5 invitees from level 5; an
// invitee of level 10 at most, 14 days old at most, takes 20 Money at level 3. The link is
// "https://invite.test/?from=" with the suffix "&c=". Every request runs on the shared rules at
// once, as local play runs it. The game callbacks, the trigger bus and the deep links exist; the
// reward screen, the invitation screen and the message box are built as their scenes are.
class FriendsTest : public PopupTest {
protected:
    FriendsTest() {
        static const bool registered = (RegisterSharedLogic(), korv::ReflectionInitialization::Initialize(), true);
        (void)registered;
        korv::Logger::SetCurrent(logger);
        profile.Add(friends);
        profile.Add(mailbox);
        profile.Add(status);
        profile.Add(extra);
        status.cheater = true;
        status.created = korv::Timestamp(clock.now - 3600);
        profile.inventory.level = 6;
        sender->runLocally = true;
        player = std::make_unique<FriendsProfile>(profile);
        invitations->eachFriendReward = configs::ItemStack::Money(10);
        invitations->milestoneRewards = {{2, {configs::ItemStack::Cash(5)}}, {4, {configs::ItemStack::Cash(9)}}};
        invitations->limit = 5;
        invitations->requireLevel = 5;
        invitations->rewardLevel = 3;
        invitations->inviteeReward = {configs::ItemStack::Money(20)};
        invitations->linkCampaignSuffix = "&c=";
        configs::testing::SetLoadedField(*invitations, "link", std::string("https://invite.test/?from="));
        loaded = std::make_unique<configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{invitations});
        AutoScreens::ResetAll();
        LocalStorage::Clear();
        AccountServices::Reset();
        DeepLinkSystem::ResetProcessState();
        SdkHost::Current().host = &world.gui.host();
        GameCallbacks::CreateSystem();
        GameCallbacks::Instance()->Init();
        TriggerSystem::CreateSystem();
        DeepLinkSystem::CreateSystem();
        reward = &RewardScreenStage("Reward");
        invite = &Screen<InviteFriendScreen>("Invite", [this](InviteFriendScreen& s, engine::core::SceneObject& o) {
            s.rewardForEach = ListTemplate(o, "Each");
            s.progress.bar = Part("Bar", o).Get<engine::ui::UiRect>();
            s.nextRewardsAnchor = &Part("Next", o);
            s.inviteButtonControl = &Part("Invite", o);
            s.inviteButtonControl.Get()->Add<engine::ui::Button>();
            s.doubleWidget = &Part("Double", o);
            s.doubleIcon = &Part("DoubleIcon", o);
            s.doubleTimer = &Part("DoubleTimer", o).Add<LText>();
        });
        box = &world.LoadedScreen<MessageBoxPopup>("Box");
        box->header = &Part("Header", box->Owner()).Add<LText>();
        box->text = &Part("Text", box->Owner()).Add<LText>();
    }
    ~FriendsTest() override {
        if (FriendsSystem* system = FriendsSystem::Instance()) system->Dispose();
        GameCallbacks::Instance()->Dispose();
        AutoScreens::ResetAll();
        LocalStorage::Clear();
        AccountServices::Reset();
        DeepLinkSystem::ResetProcessState();
        SdkHost::Current().host = nullptr;
        player.reset();
    }
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent) {
        engine::core::SceneObject& object = world.gui.Object(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    }
    // A fresh friends system, initialised.
    FriendsSystem& StartSystem() {
        FriendsSystem::CreateSystem();
        FriendsSystem::Instance()->Init();
        world.Frames(2);
        return *FriendsSystem::Instance();
    }
    // An invitee's mail from `sender` in the mailbox, with a nick and an avatar.
    void MailFrom(const std::string& senderId, const std::string& nick, std::optional<std::string> campaign = std::nullopt) {
        auto mail = std::make_shared<modules::FriendInvitedMail>();
        mail->nick = nick;
        mail->avatar = std::make_shared<configs::AvatarBody>();
        mail->campaign = std::move(campaign);
        mailbox.AddToMailboxGeneratedMessage(mail, "mail-" + std::to_string(++mails_), senderId);
    }
    // The queued popups of type T.
    template <class T>
    std::vector<std::shared_ptr<T>> Queued() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& screen : AutoScreens::ShowLaterQueue) {
            if (auto typed = std::dynamic_pointer_cast<T>(screen)) found.push_back(typed);
        }
        return found;
    }
    static std::string SourceOf(const engine::core::ObjectRef<LText>& label) {
        const LText* l = label.Get();
        if (l == nullptr || !l->text()) return "";
        const korv::localization::ILkey* key = l->text()->keySource();
        return key != nullptr ? key->debugValue() : l->text()->Text().value_or("");
    }
    static std::string TextOf(const engine::core::ObjectRef<LText>& label) {
        const LText* l = label.Get();
        return l != nullptr && l->text() ? l->text()->Text().value_or("") : "";
    }
    // Plays the task to its end, noting and closing every reward or invitation screen that comes on
    // top; rethrows the task's failure.
    std::vector<ShownScreen> Play(korv::Task<void> task) {
        std::vector<ShownScreen> shown;
        for (int i = 0; i < 2000 && !task.IsCompleted(); ++i) {
            world.Frames();
            UIScreen<>* top = world.controller->GetTopScreen<UIScreen<>>();
            if (auto* r = dynamic_cast<RewardScreen*>(top); r != nullptr && r->state() == UIScreen<>::State::Normal && !r->shouldClose) {
                ShownScreen s{"reward", SourceOf(r->header), SourceOf(r->description), TextOf(r->header), TextOf(r->description),
                              Shown(r->awardList), r->hasWidget};
                shown.push_back(std::move(s));
                r->Close();
            } else if (auto* v = dynamic_cast<InviteFriendScreen*>(top); v != nullptr && v->state() == UIScreen<>::State::Normal &&
                                                                           !v->shouldClose) {
                shown.push_back({"invite", {}, {}, {}, {}, {}, false});
                v->Close();
            }
        }
        EXPECT_TRUE(task.IsCompleted()) << "the popup never ended";
        if (task.IsCompleted()) task.GetResult();
        return shown;
    }
    // The client events sent with the action and detail.
    std::size_t SentEvents(const std::string& action, const std::string& detail) const {
        std::size_t count = 0;
        for (const auto* event : Sent<Status::SendEvent>()) count += event->action == action && event->detail == detail ? 1 : 0;
        return count;
    }
    template <class T>
    std::vector<T*> Sent() const {
        std::vector<T*> found;
        for (const auto& request : sender->sent) {
            if (auto* typed = dynamic_cast<T*>(request.get())) found.push_back(typed);
        }
        return found;
    }

    TestGameClock clock{profile, 1'700'000'000};
    std::shared_ptr<korv::MemoryLogger> logger = std::make_shared<korv::MemoryLogger>();
    modules::Friends friends;
    modules::Mailbox mailbox;
    Status status;
    ProfileExtra extra;
    std::shared_ptr<configs::InvitationData> invitations = configs::testing::MakeItem<configs::InvitationData>(0x500, "invitations");
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
    std::unique_ptr<FriendsProfile> player;
    RewardScreen* reward = nullptr;
    InviteFriendScreen* invite = nullptr;
    MessageBoxPopup* box = nullptr;

private:
    int mails_ = 0;
};

}  // namespace tamrows::client::testing
