/*
 * Runs two mailboxes: one hands out character gifts, the other announces expedition events. For
 * the gift mailbox, UpdateOverheadUi stores the next gift time in nextGiftTime_, and Tap and
 * duration work from that stored value, so it must have run before they can give a current answer.
 * A tap then either shows the waiting tooltip or starts CollectGift. The other mailbox shows its
 * icon until its screen has been opened by a tap.
 */
#include "client/world_objects/home/mailbox_entity_behaviour.h"

#include <algorithm>
#include <vector>

#include "client/gui/core/screen_controller.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/economy/item_stack_extensions.h"
#include "shared/framework/core/system_errors.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/requirement.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {
const modules::Relations* RelationsModule() {
    return korv::Profile::current() != nullptr ? &modules::Relations::InstanceReadonly() : nullptr;
}
}  // namespace

void MailboxEntityBehaviour::OnSpawn() {
    EntityBehaviour::OnSpawn();
    // Collecting a gift changes no member here; the refresh comes from the Relations change, which
    // makes the controller update the state and so recompute nextGiftTime_.
    if (EntityController* entity = controller()) entity->UpdateStateOnChange<modules::Relations>();
}

void MailboxEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    const modules::Relations* relations = RelationsModule();
    // Without a profile the icon, the full-mailbox object and nextGiftTime_ all keep their last
    // values.
    if (relations == nullptr) return;
    // Without the relations settings no character gives gifts.
    nextGiftTime_ = configs::RelationsData::Instance() != nullptr ? relations->GetNextGiftTime() : korv::Timestamp::Never;
    const bool waiting = nextGiftTime_.Passed();
    home_detail::ShowOverheadIcon(ui, waiting ? mailIcon : nullptr);
    if (engine::core::SceneObject* full = mailFull.Get()) full->SetActive(waiting);
    if (!waiting) {
        // The gift becomes due by time alone, so the icon needs an update scheduled for that
        // moment.
        if (EntityController* entity = controller()) entity->ScheduleUpdateViewState(nextGiftTime_);
    }
}

void MailboxEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    if (!nextGiftTime_.Passed()) {
        // Never means that no gift is coming, so there is no wait to show and the tap ends after
        // the base handling.
        if (nextGiftTime_ != korv::Timestamp::Never) (void)SpeedupTooltip::Show(*this, false);
        return;
    }
    AwaitableExtensions::Eat(CollectGift());
}

korv::Task<void> MailboxEntityBehaviour::CollectGift() {
    std::shared_ptr<modules::Relations::CharacterGiftResponse> response;
    {
        // The lock is held from before the request until the block ends, so it also covers opening
        // the gift screen. The early return on a null response and a thrown failure release it
        // too.
        home_detail::FlowLocks locks;
        locks.screen = ScreenController::LockScreen();
        auto request = std::make_shared<modules::Relations::CollectCharacterGift>();
        response = co_await *request;
        if (!response) co_return;
        const std::vector<configs::ItemStack>& rewards = response->rewards;
        // Calling front on an empty vector is undefined, so a gift without rewards takes its icon
        // from a default ItemStack.
        const std::shared_ptr<Icon> icon = ItemStackExtensions::GetIcon(rewards.empty() ? configs::ItemStack() : rewards.front());
        WorldObjectServices::Current().showCharacterGiftScreen(response->character, icon, rewards);
    }
}

korv::Duration MailboxEntityBehaviour::duration() const {
    const modules::Relations* relations = RelationsModule();
    // This is the length of the whole wait, not the time left: a last gift at 10:00 and the next
    // at 14:00 give four hours at any moment in between.
    return relations != nullptr ? nextGiftTime_ - relations->lastGift : korv::Duration::Zero;
}

void MailboxEntityBehaviour::Speedup(std::int32_t) { throw korv::NotImplementedException(); }

korv::localization::LStringPtr MailboxEntityBehaviour::speedupHeader() const {
    // An aliasing pointer with no owner: it tests as non-null but deletes nothing and keeps
    // nothing alive, so MailboxHeader must outlive every holder. speedupSubtext does the same.
    return korv::localization::LStringPtr(korv::localization::LStringPtr(), &MailboxHeader);
}

korv::localization::LStringPtr MailboxEntityBehaviour::speedupSubtext() const {
    return korv::localization::LStringPtr(korv::localization::LStringPtr(), &MailboxNextGift);
}

void MailboxNewEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    // The cheap conditions come first, so the event list is fetched only when the icon could still
    // be shown.
    bool show = !screenShown_ && mailIcon && Requirement::NpeRequirement(configs::NewPlayerExperienceProgression::Map).met();
    if (show) {
        const auto events = WorldObjectServices::Current().activeGameEvents();
        show = std::any_of(events.begin(), events.end(), [](const std::shared_ptr<configs::GameEventData>& data) {
            // The cast yields null for other event types and for a null entry, so one matching
            // event in the list is enough.
            return dynamic_cast<const configs::TimepressingExpeditionEventData*>(data.get()) != nullptr;
        });
    }
    home_detail::ShowOverheadIcon(ui, show ? mailIcon : nullptr);
}

void MailboxNewEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    // Only the Map step gates the tap. The screen therefore opens again after the first time, and
    // also while no expedition event is active and no icon is shown.
    if (!Requirement::NpeRequirement(configs::NewPlayerExperienceProgression::Map).met()) return;
    // From now on UpdateOverheadUi clears the icon whenever it runs.
    screenShown_ = true;
    WorldObjectServices::Current().showAnonsScreen();
}

}  // namespace tamrows::client
