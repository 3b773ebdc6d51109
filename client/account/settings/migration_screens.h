#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/auto_screens.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/resource_fake_system.h"
#include "client/world_objects/world_object_services.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/home_scene_migration.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// The notice that the home moved to its new layout: a screen without logic of its own, its look and
// text come with its scene. Main thread.
class MigrationScreen : public UIScreen<> {
public:
    static GUIPromise<MigrationScreen> Show();

    BOOST_DESCRIBE_CLASS(MigrationScreen, (), (), (), ())
};

// The invitation to update the app from the store, with the energy the update brings. Main thread.
class NewVersionScreen : public UIScreen<> {
public:
    // Authored: the energy the update brings, as "+[value]", and the OK button (OkClick).
    engine::core::ObjectRef<LText> energyCountText;
    engine::core::ObjectRef<engine::core::SceneObject> okButton;

    static GUIPromise<NewVersionScreen> Show();
    // The first refresh fills the energy text from the update rewards.
    void Refresh() override;
    // Bound to the OK button: closes the screen, then opens the app's store page.
    void OkClick();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(NewVersionScreen, (), (energyCountText, okButton), (), ())

private:
    bool filled_ = false;
    ButtonClickListener okClick_;
};

// The sum of the normal-energy amounts among the stacks (0 when there is none).
std::int32_t NormalEnergyAmount(const std::vector<configs::ItemStack>& stacks);
// The normal energy the loaded update rewards bring (0 without them).
std::int32_t UpdateRewardsEnergy();

// The HUD side icon that reminds of the migration until `endTime`; a tap opens the migration help.
class ClientMigrationTemporaryEvent final : public ITemporaryEvent {
public:
    explicit ClientMigrationTemporaryEvent(korv::Timestamp end) : endTime_(end) {}

    // The home migration item's icon (none before it has loaded).
    std::shared_ptr<engine::render::Sprite> icon() const override;
    void Click() override;
    // Opens the migration help; completes when it closes.
    korv::Task<void> IconClick();
    korv::Timestamp startTime() const override { return korv::Timestamp{}; }
    korv::Timestamp endTime() const override { return endTime_; }
    bool exclamationMark() const override { return false; }
    std::shared_ptr<engine::render::Sprite> background() const override { return nullptr; }
    configs::TemporaryEventListTarget listTarget() const override { return configs::TemporaryEventListTarget::RightList; }

private:
    korv::Timestamp endTime_;
};

// The screens that follow the login that migrated the home: the migration screen, the migration
// help, the reward screen with the awards, the camera move to the focus object, the clearing of the
// lower popups, then the reminder. The awards stay reserved from the HUD until the reward screen
// hands them out. An error in a step ends the sequence. Main thread.
class ClientMigrationDisplaySequence final : public IShowLaterScreen {
public:
    static inline korv::localization::Lkey<> MigrationAward = "Награда за миграцию";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();
    // How long the side icon reminds of a migration.
    static constexpr std::int32_t ReminderDays = 2;

    explicit ClientMigrationDisplaySequence(configs::MigrationCompleteMail migrationMail);

    korv::Task<void> ShowScreen() override;
    std::int32_t screenPriority() const override { return static_cast<std::int32_t>(AutoScreenPriority::MAX); }

    // Past the reminder's end: accepts the mail (not awaited); otherwise adds the side icon.
    static void MigrationReminder(const configs::MigrationCompleteMail& migrationMail);
    // What the start-up mail chores do with a migration mail: the sequence ahead of every other
    // popup when the migration happened at this login (`loginTime`), the reminder otherwise.
    static void OfferMigrationMail(const configs::MigrationCompleteMail& migrationMail, korv::Timestamp loginTime);
    // The world position the camera moves to after the migration: the focus object's in the
    // current scene, none without a scene, a configuration or such an object.
    static std::optional<engine::math::Vector3> FocusPosition();

    // The mail's envelope guid (empty for a mail outside a mailbox), kept apart since the copy's
    // envelope pointer may outlive the mailbox's envelope.
    static std::string MailGuid(const configs::MigrationCompleteMail& migrationMail);

    configs::MigrationCompleteMail mail;
    std::string mailGuid;
    std::shared_ptr<ResourceFake> migrationAwardsFake;

private:
    // The reminder over the migration time and the guid of its mail: an ended one accepts the mail
    // (nothing for an empty guid).
    static void Remind(korv::Timestamp migrationTime, const std::string& guid);
};

// Opens the new-version screen; completes when it closes. The in-game update action and the
// start-up's new-version popup call it.
korv::Task<void> ShowNewVersionScreen();
// Start-up: fills the in-game actions' update slot with the new-version screen and names the
// sequence's static keys.
void InstallMigrationScreens();

// The migration and new-version screens' component types.
void RegisterMigrationScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
