/*
 * Carries a running level's requests out to the game and closes the level once. While the level
 * runs, used boosters and changed variables are only gathered in this object.
 * FinishCurrentMinigame sets disposed, works out the optional awards and starts Finish, which
 * sends everything in one request, shows the rewards and has the system return home. Once disposed
 * is set, sounds, vibrations, boosters, analytics and reward icons do nothing. Tutorial steps run
 * as routines that keep the instance alive while they wait.
 */
#include "client/features/expeditions/minigames/minigame_instance.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/features/expeditions/minigames/kit_controller.h"
#include "client/features/expeditions/minigames/tap_filters.h"
#include "client/features/expeditions/minigames/minigame_system.h"
#include "client/features/expeditions/runtime/detail/world_access.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/reward_icons.h"
#include "client/presentation/vibration.h"
#include "client/widgets/popups/reward_screen.h"
#include "engine/ui/canvas.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/admin_awards.h"
#include "shared/modules/finish_minigame.h"
#include "shared/profile/profile_extra.h"
#include "shared/profile/status_reporting.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// At most this many icons fly for one reward.
constexpr std::int32_t kMaxRewardIcons = 5;

}  // namespace

void PartialArrivals::OnRemoveRef(std::int32_t remaining) {
    // A reservation may hold more references than icons were asked for.
    if (total_ <= remaining) total_ = remaining - 1;
    // Integer division rounds the outstanding share down, and the last reference brings the sum to
    // the full amount. With amount_ 12 and total_ 5, remaining 4, 3, 2, 1, 0 gives 3, 5, 8, 10, 12
    // arrived, so the reported parts are 3, 2, 3, 2, 2. A total_ of 0 would divide by zero and
    // counts as everything arrived.
    const std::int32_t arrived = total_ == 0 ? amount_ : amount_ - amount_ * remaining / total_;
    if (arrived > arrived_) {
        const std::int32_t part = arrived - arrived_;
        // Stored before the callback runs, so a nested call does not report the same part again.
        arrived_ = arrived;
        if (report_) report_(part);
    }
}

MinigameInstance::MinigameInstance(MinigameSystem& owner, minigame_kit::MinigameController& controller,
                                   std::shared_ptr<configs::MinigameVariant> variant)
    : system(&owner), currentMinigame(&controller), currentVariant(std::move(variant)) {}

MinigameInstance::~MinigameInstance() = default;

void MinigameInstance::PlaySoundUi(const std::shared_ptr<const AudioClip>& sound, bool unique) {
    if (disposed) return;
    if (MainAudio* audio = MainAudio::Instance()) (void)audio->PlayUi(sound, false, unique);
}

void MinigameInstance::PlaySoundWorld(const std::shared_ptr<const AudioClip>& sound, engine::math::Vector3, bool unique) {
    // The position has no effect: the sound plays as a screen sound, with the same disposed check.
    PlaySoundUi(sound, unique);
}

void MinigameInstance::VibratePop() {
    if (!disposed) Vibration::VibratePop();
}

void MinigameInstance::VibratePeek() {
    if (!disposed) Vibration::VibratePeek();
}

void MinigameInstance::VibrateNope() {
    if (!disposed) Vibration::VibrateNope();
}

void MinigameInstance::EndMinigame(std::int32_t result, const MinigameResourceCounts& collectedResources) {
    FinishCurrentMinigame(result, &collectedResources);
}

void MinigameInstance::SetMusic(const AssetReference<AudioClip>& music) {
    if (disposed) return;
    if (MainAudio* audio = MainAudio::Instance()) audio->SetMusic(music);
}

configs::ItemStack MinigameInstance::MinigameResourceToItemStack(const MinigameResource& resource) {
    // A resource without a main-game value is nothing, and no fault.
    if (resource.mainGameConversion.empty()) return configs::ItemStack::None;
    // Text that does not parse is logged and counts as nothing, so a bad conversion costs the
    // level that award or booster but does not throw into its code.
    try {
        return modules::AdminAwardsParser::ParseAdminAward(resource.mainGameConversion, true);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError("[MinigameInstance] The conversion \"" + resource.mainGameConversion +
                                         "\" of a level resource does not parse: " + error.what());
        return configs::ItemStack::None;
    }
}

// ConsumeBooster only records what was used and leaves the inventory alone, so both booster
// methods subtract this sum from the inventory count.
std::int32_t MinigameInstance::Consumed(const configs::ItemStack& stack) const {
    std::int32_t amount = 0;
    for (const configs::ItemStack& consumed : consumedBoosters) {
        if (consumed == stack) amount += consumed.amount;
    }
    return amount;
}

std::int32_t MinigameInstance::GetBoosterCount(const MinigameResource& resource) {
    if (disposed || !resource.isBooster) return 0;
    const configs::ItemStack stack = MinigameResourceToItemStack(resource);
    if (!stack.exists()) return 0;
    // With 3 in the inventory and 2 used in this level, 1 is left. The floor of 0 keeps a negative
    // number from the level if the inventory count drops below what was already used.
    return std::max(0, UserGlobal::InventoryCount(stack, false) - Consumed(stack));
}

bool MinigameInstance::ConsumeBooster(const MinigameResource& resource, std::int32_t amount) {
    if (disposed || amount < 1) return false;
    const configs::ItemStack stack = MinigameResourceToItemStack(resource);
    if (!stack.exists()) return false;
    // Checked before anything is recorded, so a refusal changes nothing: asking for 2 with 1 left
    // returns false and the 1 stays available.
    const std::int32_t available = UserGlobal::InventoryCount(stack, false) - Consumed(stack);
    if (amount > available) return false;
    for (configs::ItemStack& consumed : consumedBoosters) {
        if (consumed == stack) {
            consumed.amount += amount;
            return true;
        }
    }
    consumedBoosters.push_back(stack.WithAmount(stack.amount * amount));
    return true;
}

void MinigameInstance::SendAnalyticsEvent(const std::string& name, const MinigameAnalyticsDetail& detail) {
    if (disposed) return;
    // A failure while building or sending the event is logged and goes no further, so analytics
    // cannot interrupt the level.
    try {
        auto event = std::make_shared<Status::SendEvent>();
        event->action = "Minigame_" + name;
        if (currentVariant && currentVariant->owner != nullptr) event->item = currentVariant->owner->itemId;
        if (currentVariant) event->itemExtra = static_cast<std::int32_t>(currentVariant->fileId);
        event->detail = detail.text;
        korv::RequestClientExtensions::Run(*event);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

// The last value set for a name wins. The change stays in memory until Finish copies the map into
// its request.
void MinigameInstance::SetSavedVariable(const std::string& name, const std::string& value) { changedVariables[name] = value; }

bool MinigameInstance::TryGetSavedVariable(const std::string& name, std::string& value) {
    // Values changed in this level come first, so the level reads back its own writes before they
    // are saved.
    if (auto found = changedVariables.find(name); found != changedVariables.end()) {
        value = found->second;
        return true;
    }
    const ProfileExtra* extra = detail::ModuleOrNull<ProfileExtra>();
    if (extra == nullptr || !currentVariant || currentVariant->owner == nullptr) return false;
    korv::SlotMap<std::string, std::string> saved;
    // The saved variables are looked up by the owner's item id, not by the variant, so variants of
    // one owner read the same set.
    if (!extra->minigameSavedVars.TryGetValue(currentVariant->owner->itemId, saved)) return false;
    if (auto found = saved.find(name); found != saved.end()) {
        value = found->second;
        return true;
    }
    return false;
}

void MinigameInstance::DropRewardIcon(engine::core::SceneObject* source, const MinigameItemStack& stack,
                                      engine::core::SceneObject* flyTarget, RewardSpawnAnimation animation, float& delay,
                                      std::function<void(std::int32_t)> partialArrival) {
    // Returning here leaves delay as it was and never calls partialArrival, so the level must not
    // wait for an arrival in these cases.
    if (disposed || source == nullptr || stack.resource == nullptr) return;
    ItemDropViewFlyTarget* target = nullptr;
    if (flyTarget != nullptr) {
        target = flyTarget->Get<ItemDropViewFlyTarget>();
        // Added on the first drop to this object and found again on later ones, so drops do not
        // pile up components.
        if (target == nullptr) target = &flyTarget->Add<ItemDropViewFlyTarget>();
    }
    // Caps the icons, not the amount: a stack of 12 flies as 5 icons, while PartialArrivals is
    // still given the full 12 to share out.
    const std::int32_t icons = std::min(stack.amount, kMaxRewardIcons);
    std::shared_ptr<ResourceFake> reservation;
    if (partialArrival) {
        auto arrivals = std::make_shared<PartialArrivals>(stack.amount, icons, std::move(partialArrival));
        // The callback shares ownership of the arrivals tracker, which has to outlive this call
        // because icons land later.
        reservation = std::make_shared<ResourceFake>([arrivals](std::int32_t remaining) { arrivals->OnRemoveRef(remaining); },
                                                     std::span<const configs::ItemStack>());
    }
    delay = RewardIcons::SpawnGenericRewardIcons(*source, stack.resource->icon, icons, target,
                                                 target == nullptr ? RewardSpawnAnimation::Appear : animation, delay,
                                                 std::move(reservation));
}

std::vector<configs::ItemStack> MinigameInstance::OptionalAwards(std::int32_t result,
                                                                 const MinigameResourceCounts& collectedResources) const {
    std::vector<configs::ItemStack> awards;
    // A negative result asks for no optional awards, whatever was collected; 0 and above go on to
    // the matching.
    if (result < 0 || !currentVariant) return awards;
    // The finishing rule compares each award with the configured one at the same position: each
    // award stands at its configured position, a position nothing matched asks for 0.
    for (const configs::ItemStack& optional : currentVariant->optionalCompletionAwards) {
        configs::ItemStack asked = optional.WithAmount(0);
        for (const auto& [resource, amount] : collectedResources.entries()) {
            if (resource == nullptr || amount < 1 || resource->mainGameConversion.empty()) continue;
            const configs::ItemStack converted = MinigameResourceToItemStack(*resource);
            if (!converted.exists() || !(converted == optional)) continue;
            // The configured amount is the ceiling: with 2 items per unit and 10 configured,
            // collecting 3 asks for 6, and collecting 7 asks for 10, not 14. The break lets only
            // the first matching resource count for a position, so two resources with the same
            // conversion are not added up.
            asked = converted.WithAmount(std::min(converted.amount * amount, optional.amount));
            break;
        }
        // Zeros at the end are trimmed afterwards, while those in between stay: 5, 0, 3, 0 becomes
        // 5, 0, 3, which keeps the 3 at its configured position.
        awards.push_back(asked);
    }
    while (!awards.empty() && awards.back().amount < 1) awards.pop_back();
    return awards;
}

void MinigameInstance::FinishCurrentMinigame(std::int32_t result, const MinigameResourceCounts* collectedResources) {
    if (disposed) return;
    if (ScreenController* screens = ScreenController::Instance()) {
        // Reward icons hang below the screen controller's object, not in the level, so the ones
        // still there are disposed of here.
        for (ItemDropView* icon : screens->Owner().FindAllInChildren<ItemDropView>(true)) icon->Dispose();
    }
    // Set before Finish starts, because Finish waits on a request: a second EndMinigame in the
    // meantime returns at the top and cannot send another one.
    disposed = true;
    std::vector<configs::ItemStack> optional;
    // A null pointer means that no counts were handed over, and the list of optional awards stays
    // empty.
    if (collectedResources != nullptr) optional = OptionalAwards(result, *collectedResources);
    (void)Finish(result, std::move(optional));
}

korv::Task<void> MinigameInstance::Finish(std::int32_t result, std::vector<configs::ItemStack> optionalAwards) {
    // The caller drops the task, so this reference in the coroutine frame keeps the instance alive
    // across the waits. It needs an instance owned by a shared_ptr; otherwise shared_from_this
    // throws.
    const std::shared_ptr<MinigameInstance> self = shared_from_this();
    const ProfileExtra* extra = detail::ModuleOrNull<ProfileExtra>();
    // Without the profile module or a mini-game in it, no request is sent and the result goes
    // straight to ReturnHome.
    if (extra != nullptr && extra->minigame != nullptr) {
        auto request = std::make_shared<ProfileExtra::FinishMinigame>();
        request->variant = currentVariant;
        request->completionResult = result;
        request->optionalAwards = std::move(optionalAwards);
        request->consumedBoosters = consumedBoosters;
        request->savedVars = changedVariables;
        std::shared_ptr<Inventory::RewardsResponse> response;
        {
            // Holds the lock only for the request. It is let go after success and failure alike,
            // before the reward screen opens.
            const std::shared_ptr<LockInstance> lock = ScreenController::LockScreen();
            try {
                response = co_await *request;
            } catch (const std::exception& error) {
                // A refused finish still takes the player home, with nothing won.
                korv::Logger::Current().LogError(std::string("[MinigameInstance] Finishing the level failed: ") + error.what());
                result = 0;
            }
            if (lock) lock->Dispose();
        }
        if (response && !response->rewards.empty()) {
            auto data = std::make_shared<RewardScreen::RewardScreenData>(response->rewards);
            data->header = std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Reward);
            data->animation = RewardAnimation::Box;
            // Waits until the reward screen has closed, so the return home does not start while it
            // is still open.
            co_await RewardScreen::Show(std::move(data)).CloseTask();
        }
    }
    consumedBoosters.clear();
    // The system may have changed during the waits, so the current one is fetched anew and used
    // only when it is the one that created this instance; otherwise nothing returns home from
    // here.
    if (MinigameSystem* owner = MinigameSystem::Instance(); owner != nullptr && owner == system) co_await owner->ReturnHome(result);
}

engine::loop::RoutineTask MinigameInstance::TutorialStep(const MinigamesTutorialStep& step) {
    // The step comes in by reference, but the routine runs on over later frames, so it takes its
    // own copy of the step and a share in this instance.
    return RunTutorialStep(shared_from_this(), step);
}

// Bridges a task into a frame routine: it starts the tutorial, then yields one frame at a time
// until the task has completed. On an instance already disposed it ends without starting one.
engine::loop::RoutineTask MinigameInstance::RunTutorialStep(std::shared_ptr<MinigameInstance> self, MinigamesTutorialStep step) {
    if (self->disposed) co_return;
    const korv::Task<TutorialResult> tutorial =
        ExpeditionServices::Current().startTutorial(self->SingleTutorialAction(std::move(step)), nullptr);
    while (!tutorial.IsCompleted()) co_yield engine::loop::NextFrame{};
}

// Translates the authored step into the form the tutorial service takes, puts the step's tap
// filter on the controller while the service runs it, and takes the filter off afterwards.
DelayedTask MinigameInstance::SingleTutorialAction(MinigamesTutorialStep step) {
    using Kind = ExpeditionServices::MinigameStep::Kind;
    ExpeditionServices::MinigameStep built;
    engine::core::SceneObject* target = step.target.Get();
    const std::shared_ptr<ITapFilter> filter = step.tapFilter;
    switch (step.type) {
        case MinigamesTutorialStepType::TapUi:
            // Only a target under a canvas becomes a forced UI click. A target elsewhere is
            // logged, and the step then keeps its default kind, as it does without a target.
            if (target != nullptr && target->FindInParents<engine::ui::Canvas>(true) != nullptr) {
                built.kind = Kind::ForceClickUi;
            } else if (target != nullptr) {
                korv::Logger::Current().LogError("ClickTargetIgnore, ClickTargetPass work only on UI objects");
            }
            break;
        case MinigamesTutorialStepType::TapFilter:
            built.kind = Kind::Condition;
            // Holds its own share of the filter, so the filter lives as long as the condition
            // does. With no filter the condition stays false.
            built.condition = [filter] { return filter != nullptr && filter->finished(); };
            break;
        case MinigamesTutorialStepType::TapAnywhere:
            break;
    }
    built.target = target;
    built.arrowAngle = step.arrowDirection;
    built.focus = step.focus && target != nullptr;
    built.text = step.text;
    built.anchor = step.anchor;
    if (minigame_kit::MinigameController* controller = currentMinigame.Get()) {
        // A step without its own filter gets TapFilterNothing, because null is the value that
        // means no tutorial filter is in place.
        controller->filter = filter != nullptr ? filter : std::shared_ptr<ITapFilter>(TapFilterNothing::Instance());
    }
    // A copy in the coroutine frame, so the cleanup after the wait reads no member. Get() is asked
    // again there because the controller may be gone by then.
    const engine::core::ObjectRef<minigame_kit::MinigameController> controllerRef = currentMinigame;
    // Holds an exception until the filter has been removed and then throws it on, so a failed step
    // neither leaves the level's taps filtered nor passes for a finished one.
    std::exception_ptr error;
    try {
        co_await ExpeditionServices::Current().minigameTutorialStep(std::move(built));
    } catch (...) {
        error = std::current_exception();
    }
    // The filter goes however the step ended: finished, skipped or aborted.
    if (minigame_kit::MinigameController* controller = controllerRef.Get()) controller->filter = nullptr;
    if (error) std::rethrow_exception(error);
}

}  // namespace tamrows::client
