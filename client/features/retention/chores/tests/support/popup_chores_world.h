#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "client/features/retention/chores/start_up_popups.h"
#include "client/features/retention/common/retention_services.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/kernel/resource_fake_system.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/widget_world.h"
#include "client/world/tests/support/world.h"
#include "engine/ui/canvas.h"
#include "shared/economy/item_stack_serializer.h"
#include "shared/localization/lkey.h"
#include "shared/modules/home/scenes.h"
#include "shared/modules/mail/mail_kinds.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::client::testing {

// A popup of the reward priority that records its showings and completes at once.
class RecordingPopup final : public IShowLaterScreen {
public:
    korv::Task<void> ShowScreen() override {
        ++shown;
        return korv::Task<void>::Completed();
    }
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::Reward); }
    int shown = 0;
};

// The test world of the start-up popups over local play: a profile with the Mailbox, Status,
// ProfileExtra, Relations and Scenes modules, a screen stack with a main screen and the reward
// screen (header and description) as its scene builds it, the commerce slots recorded, and a clock
// the test moves. Requests are recorded; the test plays them on the modules as the local server
// does (PlayLocally) or refuses them.
// The shared logic's registration, once per process and before the world is made (the mail kinds
// and requests are read and written by their serializers, and the local answers list what the
// rules awarded).
struct PopupChoresRegistration {
    PopupChoresRegistration() {
        static const bool registered = (RegisterSharedLogic(), korv::ReflectionInitialization::Initialize(), true);
        (void)registered;
    }
};

class PopupChoresWorld : private PopupChoresRegistration {
public:
    PopupChoresWorld() {
        AutoScreens::ResetAll();
        TemporaryEventSystem::Reset();
        RetentionServices::Reset();
        IEconomyBalance::SetCurrent(balance);
        // The local answers carry the awarded stacks.
        ItemStackSerializer::Register();
        GuiServices::Current().worldSceneOpen = [] { return true; };
        profile.Add(mailbox);
        profile.Add(status);
        profile.Add(extra);
        profile.Add(relations);
        profile.Add(scenes);
        ResourceFakeSystem::CreateSystem();
        ResourceFakeSystem::Instance()->Init();
        RetentionServices& services = RetentionServices::Current();
        services.xsollaPurchase = [this](const modules::XsollaWebPaymentMail&) {
            return korv::Task<std::vector<configs::ItemStack>>::FromResult(purchased);
        };
        services.showPaymentComplete = [this](const AssetReference<Sprite>&, std::vector<configs::ItemStack> rewards) {
            paymentCompleteShown.push_back(std::move(rewards));
            return korv::Task<void>::Completed();
        };

        engine::core::ObjectTable& table = world.table();
        engine::core::SceneObject& screensObject = table.Create("Screen controller");
        screensObject.Add<engine::ui::Canvas>();
        screens = &screensObject.Add<ScreenController>();
        hud = &LoadBareScreen<BannerHud>(table, "Main");
        reward = &ReadScreen<RewardScreen>(table, "RewardScreen", [&table](RewardScreen& s, engine::core::SceneObject& o) {
            s.header = &table.Create("Header", &o).Add<LText>();
            s.description = &table.Create("Description", &o).Add<LText>();
        });
    }
    ~PopupChoresWorld() {
        ResourceFakeSystem::Instance()->Dispose();
        AutoScreens::ResetAll();
        TemporaryEventSystem::Reset();
        RetentionServices::Reset();
        GuiServices::Reset();
        IEconomyBalance::SetCurrent(nullptr);
    }
    PopupChoresWorld(const PopupChoresWorld&) = delete;
    PopupChoresWorld& operator=(const PopupChoresWorld&) = delete;

    // Opens the main screen, so the queue may show popups.
    void OpenMainScreen() {
        (void)UIScreen<>::ShowRaw<BannerHud>();
        world.Frames(3);
    }
    // Puts the mail into the mailbox under the guid; the mailbox's own message.
    template <class T>
    std::shared_ptr<T> Mail(std::shared_ptr<T> mail, const std::string& guid) {
        mailbox.AddToMailboxGeneratedMessage(mail, guid);
        return mail;
    }
    void PlayLocally() {
        world.PlayNextLocally();
        world.Frames(3);
    }
    void Refuse(const std::string& message) {
        auto refused = world.sender->pending.front();
        world.sender->pending.pop_front();
        refused->Failure(std::make_exception_ptr(std::runtime_error(message)));
        world.Frames(3);
    }
    void CloseTop() {
        if (UIScreen<>* top = screens->GetTopScreen()) top->Close();
        world.Frames(5);
    }
    UIScreen<>* Top() const { return screens->GetTopScreen(); }
    // The reward screen's header or description as its key's source text ("<none>" without one).
    static std::string KeyText(const engine::core::ObjectRef<LText>& label) {
        if (label.Get() == nullptr || label->text() == nullptr) return "<none>";
        if (const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(label->text().get())) return key->placeholder();
        return label->text()->ToString();
    }
    std::string Header() const { return KeyText(reward->header); }
    std::string Description() const {
        return reward->description.Get() != nullptr && reward->description->Owner().ActiveSelf() ? KeyText(reward->description) : "<none>";
    }
    // The queued popups of type T, in queue order.
    template <class T>
    static std::vector<T*> Queued() {
        std::vector<T*> found;
        for (const auto& queued : AutoScreens::ShowLaterQueue) {
            if (auto* typed = dynamic_cast<T*>(queued.get())) found.push_back(typed);
        }
        return found;
    }

    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    World world;
    WidgetProfile profile;
    TestGameClock clock{profile, 1'704'067'200};
    modules::Mailbox mailbox;
    Status status;
    ProfileExtra extra;
    modules::Relations relations;
    modules::Scenes scenes;
    // What the web-shop payment awards, and the payment-complete screens shown (their stacks).
    std::vector<configs::ItemStack> purchased;
    std::vector<std::vector<configs::ItemStack>> paymentCompleteShown;
    ScreenController* screens = nullptr;
    BannerHud* hud = nullptr;
    RewardScreen* reward = nullptr;
};

}  // namespace tamrows::client::testing
