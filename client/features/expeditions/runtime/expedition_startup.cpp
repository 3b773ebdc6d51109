/*
 * Derives one expedition's state from the module's records and acts on the changes it finds.
 * Refresh is the centre: it works out remoteState_, moves state ahead when it starts or closes the
 * expedition by itself, then makes, refreshes or drops the walker to match. A state that runs
 * ahead marks the step as taken, so the next refresh does not start or time out the same run
 * again. Closing screens are not run inside Refresh: they are offered to AutoScreens, and their
 * requests go out when the offered ShowScreen runs.
 */
#include "client/features/expeditions/runtime/expedition_startup.h"

#include <exception>
#include <string>
#include <utility>

#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/behaviours/expedition_mountain_of_gifts_behaviour.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/features/expeditions/runtime/resource_conversion_screen.h"
#include "client/gui/core/message_box_popup.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/world/player_control.h"
#include "shared/configs/catalog/world/new_player_experience.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/catalog/world/scene_progress.h"
#include "shared/configs/live/expeditions/scene_nodes.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/runtime/profile.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

using detail::CurrentScene;
using detail::ScenesModule;

using configs::ExpeditionState;
using korv::localization::Lkey;
using korv::localization::LStringPtr;

LStringPtr Text(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

// The player stands on a location entered through a node of this expedition.
bool OnExpeditionLocation(const configs::ExpeditionData& expedition) {
    const modules::Scenes* scenes = ScenesModule();
    // Home is ruled out before the progress record is looked up, whatever access that record may
    // hold.
    if (scenes == nullptr || scenes->scene == nullptr || dynamic_cast<const configs::HomeSceneData*>(scenes->scene.get()) != nullptr) {
        return false;
    }
    std::shared_ptr<configs::SceneProgress> record;
    if (!scenes->scenes.TryGetValue(scenes->scene, record) || record == nullptr) return false;
    const auto* access = dynamic_cast<const configs::ExpeditionNode*>(record->access.get());
    // Owners are compared by address: a location entered through another expedition's node, or
    // through something that is no node, does not count.
    return access != nullptr && access->owner() == &expedition;
}

bool Empty(const std::optional<std::vector<configs::ItemStack>>& stacks) { return !stacks.has_value() || stacks->empty(); }

}  // namespace

korv::localization::StaticKeyClass ExpeditionStartup::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "ExpeditionStartup";
    type.fields = {StaticKeyField::Key("OutdatedExpeditionHeader", OutdatedExpeditionHeader),
                   StaticKeyField::Key("OutdatedExpeditionDescription", OutdatedExpeditionDescription),
                   StaticKeyField::Key("CloseEventExpeditionHeader", CloseEventExpeditionHeader),
                   StaticKeyField::Key("SceneClosing", SceneClosing)};
    return type;
}

// flagStart is copied, so later changes to the caller's set do not reach this object. system is
// not owned and has to outlive the start-up; it may be null where this class calls it itself, as
// those calls are guarded.
ExpeditionStartup::ExpeditionStartup(std::shared_ptr<configs::ExpeditionData> data, const std::set<const configs::ExpeditionNode*>& flagStart,
                                     ExpeditionSystem* system)
    : expedition(std::move(data)), system_(system), flagStart_(flagStart) {}

// Releases the callbacks waiting on any node of this expedition, completed or not, so that a close
// does not leave them waiting.
void ExpeditionStartup::NotifyCompletion() {
    if (system_ != nullptr) system_->NotifyCompletion(*expedition);
}

void ExpeditionStartup::Refresh() {
    const modules::Expedition& module = korv::Module<modules::Expedition>::InstanceReadonly();
    // Cleared before the lookup, so a record that has gone cannot leave the pointer of the
    // previous refresh behind.
    progress = nullptr;
    module.expeditions.TryGetValue(expedition, progress);
    if (progress != nullptr) {
        const korv::Timestamp closeTimer = progress->GetCloseTimer();
        if (module.IsOutdated(*expedition, *progress)) {
            remoteState_ = ExpeditionState::Active;
            state = ExpeditionState::Finished;
            CloseOutdatedExpedition();
            NotifyCompletion();
        } else if (!closeTimer.IsNull()) {
            remoteState_ = ExpeditionState::DeactivatingTimer;
            // The state test makes the time-out a single event: the first refresh after the timer
            // sets Finished and queues the close, and the next one fails the test. That later
            // refresh falls through to ScheduleRefresh, which does nothing for a passed timer
            // while a pass is running.
            if (state <= ExpeditionState::DeactivatingTimer && closeTimer.Passed()) {
                state = ExpeditionState::Finished;
                CloseExpedition(true);
                NotifyCompletion();
            } else if (system_ != nullptr) {
                system_->ScheduleRefresh(closeTimer);
            }
        } else if (expedition->beginShutDownAfter == nullptr || !expedition->beginShutDownAfter->completed()) {
            remoteState_ = ExpeditionState::Active;
        } else if (state <= ExpeditionState::Active) {
            // With a zero shutdown time there is no countdown and the state goes straight to
            // Finished. Otherwise DeactivatingTimer keeps IsActive true, so the walker lives on
            // until the close timer passes. remoteState_ is left as the previous refresh set it.
            state = expedition->shutDownTimer == korv::Duration::Zero ? ExpeditionState::Finished : ExpeditionState::DeactivatingTimer;
            CloseExpedition(false);
            NotifyCompletion();
        }
    } else {
        korv::Timestamp completedAt;
        if (module.completed.TryGetValue(expedition, completedAt) && !completedAt.IsNull()) {
            // An expedition whose quests an event handles counts as Inactive after completion,
            // which lets the last step of this method bring a local Finished back to Inactive.
            remoteState_ = expedition->questsHandledByEvent == nullptr ? ExpeditionState::Finished : ExpeditionState::Inactive;
        } else {
            remoteState_ = ExpeditionState::Inactive;
            std::shared_ptr<configs::ExpeditionNode> activatesAfter = expedition->activatesAfter;
            bool mayStart = false;
            const modules::Scenes* scenes = ScenesModule();
            if (scenes != nullptr && scenes->currentNpe != nullptr) {
                mayStart = scenes->currentNpe->IsValidExpedition(*expedition, activatesAfter) &&
                           (expedition->accessibility == configs::ExpeditionAccessibility::AutoStart ||
                            expedition->accessibility == configs::ExpeditionAccessibility::NpeOnly);
            } else {
                mayStart = expedition->accessibility == configs::ExpeditionAccessibility::AutoStart;
            }
            if (mayStart && state <= ExpeditionState::Inactive && (activatesAfter == nullptr || activatesAfter->completed())) {
                // Set before the request is sent: a failure that arrives while SendStart is still
                // running puts the state back, and setting Active afterwards would undo that.
                state = ExpeditionState::Active;
                SendStart();
            }
        }
    }
    // Active over a derived Inactive is kept, because the start has been sent but has no record
    // yet. Finished over Inactive drops to Inactive, from where the start test can pass again once
    // no completion is recorded.
    if (state < remoteState_ || (remoteState_ == ExpeditionState::Inactive && state == ExpeditionState::Finished)) state = remoteState_;
    if (IsActive()) {
        if (active == nullptr) active = std::make_unique<ActiveExpedition>(expedition, flagStart_);
        active->Refresh(progress, system_);
    } else if (active != nullptr) {
        // The walker is moved out first, so code reached from its last Refresh already finds
        // active null, and the object still lives until that call returns.
        std::unique_ptr<ActiveExpedition> stopped = std::move(active);
        stopped->Refresh(nullptr, system_);
    }
}

void ExpeditionStartup::SendStart() {
    auto request = std::make_shared<modules::Expedition::StartExpedition>();
    request->expedition = expedition;
    startRequest_ = request;
    korv::RequestClientExtensions::Run(*request);
    // A refused start leaves no record: the local state goes back to the derived one, so the next
    // refresh sends it again instead of keeping an active expedition that runs nothing.
    const std::weak_ptr<ExpeditionStartup> self = weak_from_this();
    (void)[](std::weak_ptr<ExpeditionStartup> owner, std::shared_ptr<modules::Expedition::StartExpedition> sent) -> korv::Task<void> {
        // The lambda captures nothing on purpose of lifetime: its arguments are copied into the
        // coroutine, which outlives the lambda object itself.
        try {
            co_await *sent;
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string("[ExpeditionStartup] Starting the expedition failed: ") + error.what());
            const std::shared_ptr<ExpeditionStartup> startup = owner.lock();
            // The start-up may be gone by now, or may have sent a newer start. A failure of an
            // older request must not touch the state that belongs to the newer one.
            if (startup == nullptr || startup->startRequest_ != sent) co_return;
            startup->startRequest_ = nullptr;
            if (startup->progress == nullptr && startup->state == ExpeditionState::Active) startup->state = startup->remoteState_;
        }
    }(self, request);
}

// State None passes the state tests in Refresh again, so a start or a close already taken can be
// taken once more, and the finish message may be shown again.
void ExpeditionStartup::Restart() {
    state = ExpeditionState::None;
    FinishShown = false;
    Refresh();
}

void ExpeditionStartup::SceneChanged(GameScene& scene) {
    if (active == nullptr) return;
    // A copy of the list, since a behaviour may change the set of live ones while it handles the
    // new scene.
    const std::vector<std::shared_ptr<ExpeditionBehaviour>> live = active->allActive();
    for (const std::shared_ptr<ExpeditionBehaviour>& behaviour : live) behaviour->SceneChanged(scene);
}

void ExpeditionStartup::CloseOutdatedExpedition() { AutoScreens::ShowLater(shared_from_this(), true, false); }

void ExpeditionStartup::CloseExpedition(bool isClose) {
    // While an earlier flow waits or runs, its controller is kept: a second close shares its
    // request and the isClose it was made with.
    if (shutdownController_ == nullptr || shutdownController_->succeeded()) {
        shutdownController_ = std::make_shared<ExpeditionShutdownController>(expedition, isClose);
    }
    if (active != nullptr) active->ExpeditionClosed();
    AutoScreens::ShowLater(shutdownController_, true, false);
}

std::shared_ptr<ExpeditionStartup::ExpeditionShutdownController> ExpeditionStartup::GetShutdownController() {
    Refresh();
    // The controller is kept after its flow has ended, so the caller may get one whose screens are
    // already over.
    return shutdownController_;
}

void ExpeditionStartup::SetFinishedWithoutRequest() {
    state = ExpeditionState::Finished;
    // This stops the behaviours but keeps the walker object; the next Refresh destroys it if
    // IsActive is still false.
    if (active != nullptr) active->Refresh(nullptr, system_);
}

korv::Task<void> ExpeditionStartup::ShowScreen() {
    // Holds the object through the awaits below, during which other owners may let go of it.
    const std::shared_ptr<ExpeditionStartup> self = shared_from_this();
    std::shared_ptr<configs::SceneData> scene;
    for (const auto& node : expedition->elements) {
        if (const auto* access = dynamic_cast<const configs::ENodeSceneAccess*>(node.get())) {
            scene = access->scene;
            break;
        }
    }
    // Sent even when no location was found, as the location only supplies the name for the screen.
    auto request = std::make_shared<modules::Expedition::CloseOutdatedExpedition>();
    request->expedition = expedition;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    if (scene == nullptr || response == nullptr || response->rewards.empty()) co_return;
    co_await RewardScreen::Show(response->rewards, Text(OutdatedExpeditionHeader), OutdatedExpeditionDescription[Text(scene->caption)],
                                RewardAnimation::Simple)
        .CloseTask();
}

korv::Task<void> ExpeditionStartup::ExpeditionShutdownController::ShowScreen() {
    if (!showScreenImpl_.has_value()) showScreenImpl_ = Run(expedition, isClose);
    return *showScreenImpl_;
}

// Static, with the expedition passed by value, so the running flow does not depend on the
// controller staying alive.
korv::Task<void> ExpeditionStartup::ExpeditionShutdownController::Run(std::shared_ptr<configs::ExpeditionData> expedition, bool isClose) {
    // The player is led out first, and the request waits for both the message to be closed and the
    // move to end.
    if (OnExpeditionLocation(*expedition)) {
        co_await MessageBoxPopup::Show(std::make_shared<MessageBoxPopupParams>(Text(SceneClosing), Text(GlobalKeys::Warning))).CloseTask();
        co_await PlayerControl::MoveToScene(nullptr, false, false);
    }
    std::shared_ptr<configs::CompleteExpeditionResponse> response;
    if (isClose) {
        auto request = std::make_shared<modules::Expedition::CloseExpedition>();
        request->expedition = expedition;
        response = co_await *request;
    } else {
        auto request = std::make_shared<modules::Expedition::CompleteExpedition>();
        request->expedition = expedition;
        response = co_await *request;
    }
    if (response == nullptr) co_return;
    if (!response->rewards.empty()) {
        ResourceConversionScreen::Data data;
        // Missing converted items become an empty list, so rewards alone are enough for the screen
        // to appear.
        data.resources = response->convertedItems.value_or(std::vector<configs::ItemStack>());
        data.rewards = response->rewards;
        data.headerText = Text(CloseEventExpeditionHeader);
        data.resourcesText = Text(ResourceConversionScreen::DefaultResourcesText);
        data.rewardsText = Text(ResourceConversionScreen::DefaultRewardsText);
        co_await ResourceConversionScreen::Show(std::move(data)).CloseTask();
    }
    // Tested apart from the normal rewards: a response with both shows two screens, the second
    // after the first is closed.
    if (!Empty(response->mountainOfGiftsRewards)) {
        co_await RewardScreen::Show(*response->mountainOfGiftsRewards, Text(ExpeditionMountainOfGiftsBehaviour::Name),
                                    Text(ExpeditionMountainOfGiftsBehaviour::CompletedDescription), RewardAnimation::Box)
            .CloseTask();
    }
}

}  // namespace tamrows::client
