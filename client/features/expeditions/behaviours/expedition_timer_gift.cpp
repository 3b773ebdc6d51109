/*
 * Decides once whether a timed gift can start, then keeps its icon, reminder and notice in step
 * with it. A gift that already has a record goes straight to SetUpRunning; one without goes
 * through StartGift, which awaits the server and then calls the same set-up. The timers open no
 * screen themselves: they queue a ShowRemind entry, and its ShowScreen does the work when the
 * popup queue reaches it. Stop takes down the icon, both timers and a start still awaited.
 */
#include "client/features/expeditions/behaviours/expedition_timer_gift.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/kernel/detail/log_failure.h"
#include "client/scene/scene_utils.h"
#include "client/widgets/customizable_main_screen_icon.h"
#include "client/world/entity/entity_controller.h"
#include "engine/core/object_table.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {

namespace {

// The running expedition that owns the node, or null.
ActiveExpedition* OwnerExpedition(const configs::ExpeditionNode& node) {
    ExpeditionSystem* system = ExpeditionSystem::Instance();
    const configs::ExpeditionData* data = node.owner();
    return system != nullptr && data != nullptr ? system->GetActiveExpedition(*data) : nullptr;
}

// Queues the gift's popup for the main screen, not ahead of the others.
void Queue(const std::shared_ptr<configs::ENodeTimerGift>& node, bool isReminder) {
    AutoScreens::ShowLater(std::make_shared<ExpeditionTimerGift::ShowRemind>(node, isReminder), true, false);
}

// The start awaited, its failure logged (the gift then stays as it is).
korv::Task<void> Logged(korv::Task<void> task) {
    try {
        co_await task;
    } catch (...) {
        detail::LogFailure(std::current_exception());
    }
}

}  // namespace

korv::Task<void> ExpeditionTimerGift::ShowRemind::ShowScreen() {
    // Copied into the coroutine, so the node outlives the await below even if this queue entry
    // does not.
    const std::shared_ptr<configs::ENodeTimerGift> gift = node;
    if (gift == nullptr) co_return;
    if (isReminder) {
        const ActiveExpedition* expedition = OwnerExpedition(*gift);
        // Checked when the popup is shown, not when it was queued, since the expedition may close
        // while the entry waits its turn.
        if (expedition == nullptr || expedition->GetCloseTimer().Passed()) co_return;
        auto interact = std::make_shared<modules::Expedition::InteractWithNode>();
        interact->node = gift;
        // Awaited before the screen opens: an exception here means the gift screen is not shown.
        co_await *interact;
    }
    co_await TimerGiftScreen::Show(gift).ShowTask();
}

// The timer callbacks hold only a weak handle to the node and never touch the behaviour. If the
// node is gone they queue an entry with a null node, which ShowScreen ends at once. nodeTimerGift
// must stay declared before the timers, because their callbacks are built from it.
ExpeditionTimerGift::ExpeditionTimerGift(std::shared_ptr<configs::ExpeditionNode> node)
    : ExpeditionClientLogic(node),
      nodeTimerGift(std::dynamic_pointer_cast<configs::ENodeTimerGift>(node)),
      showRemindTimer(Action([gift = std::weak_ptr<configs::ENodeTimerGift>(nodeTimerGift)] { Queue(gift.lock(), true); })),
      showCompleteTimer(Action([gift = std::weak_ptr<configs::ENodeTimerGift>(nodeTimerGift)] { Queue(gift.lock(), false); })) {}

ExpeditionTimerGift::~ExpeditionTimerGift() { starting_.DestroyIfSuspended(); }

void ExpeditionTimerGift::UpdateProgress(std::shared_ptr<configs::ExpeditionNodeProgress> nodeProgress) {
    ExpeditionClientLogic::UpdateProgress(nodeProgress);
    // The base has already stored the new record, so an update dropped here is still seen by a
    // start that is answered later.
    if (waitUpdate) return;
    waitUpdate = true;
    if (nodeTimerGift == nullptr) return;
    const ActiveExpedition* expedition = OwnerExpedition(*nodeTimerGift);
    if (progress() != nullptr) {
        SetUpRunning(progress()->c == 0);
        return;
    }
    if (nodeProgress != nullptr || expedition == nullptr) return;
    // Both limits must lie strictly before the closing time. At 12:00 with a duration of 2 h and
    // disableBeforeEventEnd of 3 h, a close at 16:00 lets the gift start, while 14:30 or exactly
    // 15:00 does not.
    const korv::Timestamp close = expedition->GetCloseTimer();
    const korv::Timestamp now = korv::Timestamp::Now();
    // An expedition without a close time has no closing to beat: its gift starts.
    if (!close.IsNull() && !(close > now + nodeTimerGift->duration && now + nodeTimerGift->disableBeforeEventEnd < close)) return;
    std::shared_ptr<modules::Expedition::StartNode> start = Start();
    // waitUpdate stays set, so a refused start is not tried at the next update.
    if (start == nullptr) return;
    starting_ = Logged(StartGift(std::static_pointer_cast<ExpeditionTimerGift>(shared_from_this()), std::move(start)));
}

korv::Task<void> ExpeditionTimerGift::StartGift(std::weak_ptr<ExpeditionTimerGift> self, std::shared_ptr<modules::Expedition::StartNode> start) {
    co_await *start;
    // Locked only after the await, so a pending start does not keep the behaviour alive.
    const std::shared_ptr<ExpeditionTimerGift> gift = self.lock();
    if (gift == nullptr || gift->IsCompleted()) co_return;
    // Set before the map object is refreshed, because that object spawns only while isActive is
    // true.
    gift->isActive_ = true;
    if (EntityController* entity = SceneUtils::TryResolve(gift->nodeTimerGift->sceneRef)) entity->UpdateState();
    gift->SetUpRunning(true);
    // Lets the next update through. If the record had not arrived yet, SetUpRunning could not arm
    // the notice, and that update does it.
    gift->waitUpdate = false;
}

void ExpeditionTimerGift::SetUpRunning(bool remind) {
    isActive_ = true;
    WorldObjectServices::Current().addSpecialIconProvider(SharedAs<ExpeditionTimerGift>());
    if (remind) ScheduleRemindTimer();
    ScheduleShowTimer();
}

void ExpeditionTimerGift::ScheduleRemindTimer() {
    const ActiveExpedition* expedition = OwnerExpedition(*nodeTimerGift);
    if (expedition == nullptr || nodeTimerGift->showBeforeEventEnd == korv::Duration::Zero) return;
    // No close time, nothing to remind of.
    if (expedition->GetCloseTimer().IsNull()) return;
    // A reminder time already past is moved to now. With a close at 20:00 and showBeforeEventEnd
    // of 2 h it is due at 18:00; a gift set up at 19:00 reminds at once.
    showRemindTimer.Schedule(std::max(korv::Timestamp::Now(), expedition->GetCloseTimer() - nodeTimerGift->showBeforeEventEnd));
}

void ExpeditionTimerGift::ScheduleShowTimer() {
    const configs::ExpeditionNodeProgress* record = progress().get();
    // A countdown that is already over arms nothing, so no notice is queued again for a gift that
    // was ready before this set-up.
    if (record != nullptr && !record->t.Passed()) showCompleteTimer.Schedule(record->t);
}

CustomizableMainScreenIcon* ExpeditionTimerGift::SpawnSpecialIcon(engine::core::SceneObject& container) {
    return CustomizableMainScreenIcon::SpawnSpecialIcon<TimerGiftHudIcon>(container, hudIcon, SharedAs<ExpeditionTimerGift>());
}

// Can run twice, from ExpeditionClosed and then Stop; the reference is cleared so that the second
// call finds no icon to destroy. The icon's whole owning object goes, not just the component.
void ExpeditionTimerGift::RemoveIcon() {
    WorldObjectServices::Current().removeSpecialIconProvider(SharedAs<ExpeditionTimerGift>());
    if (TimerGiftHudIcon* icon = hudIcon.Get()) engine::core::Destroy(&icon->Owner());
    hudIcon = nullptr;
}

void ExpeditionTimerGift::Stop() {
    ExpeditionClientLogic::Stop();
    RemoveIcon();
    isActive_ = false;
    // A stopped gift has nothing left to announce, and an unanswered start sets nothing up.
    showRemindTimer.Unschedule();
    showCompleteTimer.Unschedule();
    starting_.DestroyIfSuspended();
}

// The timers stay armed here. A reminder that still fires finds the expedition closed in
// ShowRemind::ShowScreen and opens nothing, while the notice has no such check.
void ExpeditionTimerGift::ExpeditionClosed() {
    ExpeditionClientLogic::ExpeditionClosed();
    RemoveIcon();
}

}  // namespace tamrows::client
