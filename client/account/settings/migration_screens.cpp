/*
 * Presents the screens that follow a home migration, and the notice to update the app.
 * OfferMigrationMail compares the mail's migration time with the login time: equal times queue a
 * ClientMigrationDisplaySequence, others go straight to the reminder. The sequence awaits its
 * screens one after another and ends in the same Remind, which either accepts the mail by guid or
 * adds a side icon with an end time. InstallMigrationScreens must run at start-up before the
 * in-game update action can reach the new-version screen.
 */
#include "client/account/settings/migration_screens.h"

#include <string>
#include <utility>

#include "client/gui/core/bundler_image_utils.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/startup/global_errors.h"
#include "client/startup/ingame_actions.h"
#include "client/widgets/popups/full_screen_help_screen.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/world_controller.h"
#include "engine/content/content_types.h"
#include "shared/configs/catalog/core/update_app_actions.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/duration.h"
#include "shared/modules/mail/mailbox.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

// Opens the full-screen help about the completed migration; completes when it closes.
korv::Task<void> ShowMigrationHelpPages() {
    co_await FullScreenHelpScreen::ShowFullScreenHelp(MigrationCompleteHelpPages()).CloseTask();
}

// Moves the world camera to the point at its current zoom; completes when the move ends however it
// ends (at once without a world).
korv::Task<void> MoveMigrationCameraTo(engine::math::Vector3 point) {
    WorldController* world = WorldController::Instance();
    if (world == nullptr) co_return;
    // Turns the camera's callback into a task that can be awaited. The `reached` value is passed
    // on but ignored, so a move that stops short still lets the caller continue.
    korv::TaskCompletionSource<bool> moved;
    world->cameraController.MoveCameraTo(point, -1, engine::math::Vector2{0, 0}, [moved](bool reached) { moved.SetResult(reached); });
    (void)co_await moved.GetTask();
}

}  // namespace

// ---- MigrationScreen, NewVersionScreen ----

GUIPromise<MigrationScreen> MigrationScreen::Show() { return ShowRaw<MigrationScreen>(); }

GUIPromise<NewVersionScreen> NewVersionScreen::Show() { return ShowRaw<NewVersionScreen>(); }

std::int32_t NormalEnergyAmount(const std::vector<configs::ItemStack>& stacks) {
    std::int32_t sum = 0;
    for (const configs::ItemStack& stack : stacks) {
        // Both parts must match, since an index has meaning only within its stack type. Normal
        // energy of 20 and 10 beside 5 of another energy type gives 30.
        if (stack.type == configs::StackType::Energy && stack.index == static_cast<std::int32_t>(configs::EnergyType::Normal)) {
            sum += stack.amount;
        }
    }
    return sum;
}

std::int32_t UpdateRewardsEnergy() {
    const configs::UpdateAppActions* actions = configs::UpdateAppActions::Instance();
    return actions == nullptr ? 0 : NormalEnergyAmount(actions->updateRewards);
}

void NewVersionScreen::Refresh() {
    UIScreen<>::Refresh();
    // The base refresh runs each time, but the rewards are read only once, so a later change to
    // them does not alter the text of an open screen.
    if (filled_) return;
    filled_ = true;
    if (LText* label = energyCountText.Get()) label->SetText(GlobalKeys::PlusValue[static_cast<float>(UpdateRewardsEnergy())]);
}

void NewVersionScreen::OkClick() {
    Close();
    GlobalErrors::OpenStorePage();
}

void NewVersionScreen::OnCreated() {
    UIScreen<>::OnCreated();
    okClick_.Listen(okButton, [this] { OkClick(); });
}

korv::Task<void> ShowNewVersionScreen() { co_await NewVersionScreen::Show().CloseTask(); }

void InstallMigrationScreens() {
    BaseIngameAction::Seams().showUpdate = [] { return ShowNewVersionScreen(); };
    korv::localization::StaticLocalization::LocalizeStaticKeys(ClientMigrationDisplaySequence::KeyClass());
}

// ---- ClientMigrationTemporaryEvent ----

std::shared_ptr<engine::render::Sprite> ClientMigrationTemporaryEvent::icon() const {
    const configs::HomeSceneMigration* migration = configs::HomeSceneMigration::Instance();
    if (migration == nullptr || !migration->icon) return nullptr;
    korv::Task<std::shared_ptr<engine::render::Sprite>> load = SpriteReference(migration->icon->assetGuid).Load(true);
    // The getter cannot wait, so it uses the sprite only if the load has already finished. A
    // pending or failed load gives null, and GetResult is reached only when there is a result; a
    // later call asks again.
    if (!load.IsCompleted() || load.IsFaulted()) return nullptr;
    return load.GetResult();
}

// Click returns nothing, so the task is handed to Eat instead of being awaited here.
void ClientMigrationTemporaryEvent::Click() { AwaitableExtensions::Eat(IconClick()); }

korv::Task<void> ClientMigrationTemporaryEvent::IconClick() { return ShowMigrationHelpPages(); }

// ---- ClientMigrationDisplaySequence ----

korv::localization::StaticKeyClass ClientMigrationDisplaySequence::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "ClientMigrationDisplaySequence";
    type.fields = {korv::localization::StaticKeyField::Key("MigrationAward", MigrationAward)};
    return type;
}

// Members are initialized in the order the class declares them, and this list depends on it. The
// guid and the span of awards are taken from the member `mail`, after the parameter has been moved
// into it. Declaring either of them before `mail` would make them read a member not yet
// constructed.
ClientMigrationDisplaySequence::ClientMigrationDisplaySequence(configs::MigrationCompleteMail migrationMail)
    : mail(std::move(migrationMail)), mailGuid(MailGuid(mail)), migrationAwardsFake(std::make_shared<ResourceFake>(std::span<const configs::ItemStack>(mail.awards))) {}

std::optional<engine::math::Vector3> ClientMigrationDisplaySequence::FocusPosition() {
    const configs::HomeSceneMigration* migration = configs::HomeSceneMigration::Instance();
    if (migration == nullptr) return std::nullopt;
    EntityController* entity = SceneUtils::TryResolve(migration->focusReference);
    if (entity == nullptr) return std::nullopt;
    return entity->position();
}

korv::Task<void> ClientMigrationDisplaySequence::ShowScreen() {
    co_await MigrationScreen::Show().CloseTask();
    co_await ShowMigrationHelpPages();
    co_await RewardScreen::Show(mail.awards, std::make_shared<korv::localization::Lkey<>>(MigrationAward), nullptr, RewardAnimation::Box,
                                migrationAwardsFake)
        .CloseTask();
    // The focus is looked up only after the screens have closed, so it reflects the scene at that
    // time. Without one the camera stays put and the sequence goes on.
    if (const std::optional<engine::math::Vector3> focus = FocusPosition()) co_await MoveMigrationCameraTo(*focus);
    // Fetched after the awaits, not held across them. If there is no configuration, a
    // default-constructed one supplies the priority, so the queue is cleared either way.
    const configs::HomeSceneMigration* migration = configs::HomeSceneMigration::Instance();
    AutoScreens::DebugClearQueue(migration == nullptr ? configs::HomeSceneMigration{}.clearScreenQueuePriority
                                                      : migration->clearScreenQueuePriority);
    // Uses the guid saved at construction, because the envelope pointer may no longer be valid
    // after the awaits above.
    Remind(mail.migrationTime, mailGuid);
}

std::string ClientMigrationDisplaySequence::MailGuid(const configs::MigrationCompleteMail& migrationMail) {
    return migrationMail.envelope == nullptr ? std::string{} : migrationMail.envelope->guid;
}

void ClientMigrationDisplaySequence::MigrationReminder(const configs::MigrationCompleteMail& migrationMail) {
    Remind(migrationMail.migrationTime, MailGuid(migrationMail));
}

void ClientMigrationDisplaySequence::Remind(korv::Timestamp migrationTime, const std::string& guid) {
    // With ReminderDays at 2, a migration on the 1st at 10:00 ends its reminder on the 3rd at
    // 10:00. The comparison includes that moment, so from 10:00 sharp the mail is accepted and no
    // icon is added.
    const korv::Timestamp end = migrationTime + korv::Duration::DAY * ReminderDays;
    if (end <= korv::Timestamp::Now()) {
        // Without a guid there is no mail to name in the request, so an ended reminder simply
        // stops here.
        if (guid.empty()) return;
        auto accept = std::make_shared<modules::Mailbox::AcceptMail>();
        accept->guids.push_back(guid);
        korv::RequestClientExtensions::Run(*accept);
        return;
    }
    // The mail is not accepted on this path; that is left to a later call made after the end. The
    // icon gets the same end time that was tested above.
    TemporaryEventSystem::Current().Add(std::make_shared<ClientMigrationTemporaryEvent>(end));
}

void ClientMigrationDisplaySequence::OfferMigrationMail(const configs::MigrationCompleteMail& migrationMail, korv::Timestamp loginTime) {
    // The times must be equal, with no tolerance: a migration even one second before this login
    // counts as an earlier one and gets only the reminder.
    if (migrationMail.migrationTime == loginTime) {
        // The sequence is built with its own copy of the mail, since it may be shown after the
        // caller's reference is gone.
        AutoScreens::ShowLater(std::make_shared<ClientMigrationDisplaySequence>(migrationMail), false, true);
        return;
    }
    MigrationReminder(migrationMail);
}

void RegisterMigrationScreenTypes(engine::content::ContentTypes& types) {
    types.Component<MigrationScreen>("MigrationScreen");
    types.Component<NewVersionScreen>("NewVersionScreen");
}

}  // namespace tamrows::client
