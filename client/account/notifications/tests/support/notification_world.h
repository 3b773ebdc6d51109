#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/account/notifications/notification_service.h"
#include "client/account/notifications/notification_system.h"
#include "client/account/notifications/push_icons_cache.h"
#include "client/gui/core/auto_screens.h"
#include "client/sdk/ads/tests/support/ads_world.h"
#include "client/sdk/plugins/sdk_host.h"
#include "client/startup/ingame_actions.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/host/host.h"
#include "engine/platform/headless_platform.h"
#include "engine/platform/local_notifications.h"
#include "shared/configs/catalog/core/local_notifications.h"
#include "shared/economy/item_stack_serializer.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/modules/expeditions/expedition.h"
#include "shared/modules/social/notifications.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {

// An in-game action that records the values of every run.
class RecordingNotificationAction final : public BaseIngameAction {
public:
    std::string Route() const override { return "test/notification"; }
    std::vector<std::string> ParameterNames() const override { return {"value"}; }
    korv::Task<void> Execute(const ActionValues& values) override {
        runs.push_back(values);
        return korv::Task<void>::Completed();
    }
    std::vector<ActionValues> runs;
};

// The ads world with what local notifications need: the shared rules answer every request at
// once (local play's rules on the client profile), the Notifications and Expedition modules, the
// notification templates (added by the test, each triggered at "now" plus its shift, so its time
// is the game time of the pause plus the shift), the in-game actions and the engine host's local
// notifications as the device (through the SDK host). The player is an ordinary one (profile
// made at 10:00 UTC, timezone UTC), and the game time starts at 10:00 of that day. The engine's
// real time and the game time move together (Pass).
class NotificationWorld : public AdsWorld {
public:
    // A midnight UTC, and 10:00 of that day.
    static constexpr std::int32_t kDay = 999'993'600;
    static constexpr std::int32_t kMorning = kDay + 10 * 3600;

    NotificationWorld() {
        // Reward answers carry item stacks: their serializer is there before any answer's table is built.
        ItemStackSerializer::Register();
        world.sender->runLocally = true;
        status.created = korv::Timestamp(kMorning);
        SetNow(kMorning);
        profile.Add(notifications);
        profile.Add(expedition);
        SdkHost::Current().host = &world.host();
        NotificationSystem::SetService(nullptr);
        AutoScreens::ShowLaterQueue.clear();
        IngameActions::CreateSystem();
        // Icons from a catalogue without any, kept in the world's persistent folder.
        NotificationSystem::makeIconsCache = [this] {
            PushIconsCache::Sources sources;
            sources.dataFolder = (folder / "persistent").string();
            sources.names = [] { return std::vector<std::string>(); };
            sources.load = [](const std::string&) -> korv::Task<std::vector<std::uint8_t>> { co_return std::vector<std::uint8_t>(); };
            return std::make_shared<PushIconsCache>(std::move(sources));
        };
        templates = configs::testing::MakeItem<configs::NotificationConfig>(720, "notifications");
        templates->maxNotificationsDefault = 6;
        templates->maxNotificationsWeakDevice = 2;
        templates->maxNotificationsPerDay = 20;
    }
    ~NotificationWorld() {
        if (NotificationSystem* system = NotificationSystem::Instance()) system->Dispose();
        NotificationSystem::SetService(nullptr);
        NotificationSystem::makeIconsCache = nullptr;
        IEconomyBalance::SetCurrent(nullptr);
        SdkHost::Current().host = nullptr;
        AutoScreens::ShowLaterQueue.clear();
    }

    // A template `name` (file id `fileId`) at the pause's time plus `shift`, with one text option.
    std::shared_ptr<configs::LocalNotificationData> Template(std::int32_t fileId, const std::string& name, korv::Duration shift,
                                                             std::int32_t priority = 0) {
        auto data = configs::testing::MakeComponent<configs::LocalNotificationData>(fileId, name);
        data->editorName = name;
        data->notificationTrigger = configs::NotificationTrigger::Reconversion;
        data->shiftFromBaseTime = shift;
        data->priority = priority;
        data->allowedInLowMemory = true;
        data->textOptions = {{name + " header", name + " message", ""}};
        templates->elements.push_back(data);
        return data;
    }
    // Loads the configuration with the templates; `extra` comes with it.
    void Load(std::vector<std::shared_ptr<korv::GameItemBase>> extra = {}) {
        std::vector<std::shared_ptr<korv::GameItemBase>> items{world.home, world.lagoon, config, coupon, chest, templates};
        for (auto& item : extra) items.push_back(std::move(item));
        world.configs->Reload(items);
        IEconomyBalance::SetCurrent(balance);
    }
    // A fresh notification system, initialised, and a few frames.
    NotificationSystem& Start() {
        NotificationSystem::CreateSystem();
        NotificationSystem* system = NotificationSystem::Instance();
        system->Init();
        Frames();
        return *system;
    }
    // The application goes to the background (true) or comes back, as the platform reports it.
    void Pause(bool paused) {
        engine::platform::HeadlessPlatform& platform = world.host().Platform();
        platform.Script(platform.Frame(), {paused ? engine::loop::PlatformEvent::Kind::Pause : engine::loop::PlatformEvent::Kind::Resume});
        Frames();
    }
    // `seconds` of game time and of the engine's real time pass in one frame.
    void Pass(std::int32_t seconds) {
        SetNow(now + seconds);
        world.Frames(1, static_cast<float>(seconds));
    }
    engine::platform::LocalNotifications& phone() { return world.host().Notifications(); }
    // The device's scheduled notifications in id order.
    std::vector<engine::platform::LocalNotification> Scheduled() {
        std::vector<engine::platform::LocalNotification> out;
        for (const auto& [id, notification] : phone().Scheduled()) out.push_back(notification);
        return out;
    }
    // The intent data of the device's scheduled notifications in id order.
    std::vector<std::string> ScheduledIds() {
        std::vector<std::string> out;
        for (const auto& notification : Scheduled()) out.push_back(notification.intentData);
        return out;
    }
    // The details of the client events sent with `action`, in order.
    std::vector<std::string> Events(const std::string& action) const {
        std::vector<std::string> out;
        for (const Status::SendEvent* event : world.Sent<Status::SendEvent>()) {
            if (event->action == action) out.push_back(event->detail.value_or(""));
        }
        return out;
    }
    // The stored list's template ids.
    static std::vector<std::string> Stored() {
        std::vector<std::string> out;
        for (const ScheduledNotification& entry : NotificationSystem::ScheduledNotificationStorage::Get()) out.push_back(entry.type);
        return out;
    }
    // The reward screens queued, in order.
    static std::vector<std::shared_ptr<RewardScreen::RewardScreenData>> QueuedRewards() {
        std::vector<std::shared_ptr<RewardScreen::RewardScreenData>> out;
        for (const auto& screen : AutoScreens::ShowLaterQueue) {
            if (auto reward = std::dynamic_pointer_cast<RewardScreen::RewardScreenData>(screen)) out.push_back(reward);
        }
        return out;
    }

    modules::Notifications notifications;
    modules::Expedition expedition;
    std::shared_ptr<configs::NotificationConfig> templates;
    // The economy balance the reward rules read (installed by Load).
    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
};

// A text that renders as given, whatever the locale.
class FixedText final : public korv::localization::LString {
public:
    explicit FixedText(std::string text) : text_(std::move(text)) {}
    std::optional<std::string> Text() const override { return text_; }
    const korv::localization::ILkey* keySource() const override { return nullptr; }
    bool empty() const override { return text_.empty(); }

private:
    std::string text_;
};

}  // namespace tamrows::client::testing
