/*
 * Binds each visible quest to a card in the home quest list and turns a click on the card into
 * starting the quest or showing its task. The list takes its quests from HomeServices whenever it
 * is enabled or refreshed, and SetData on a card then fills in the icon, background, rewards and
 * badge. A ResourcesAwaiter calls back into the card, so the badge can change without a rebind.
 * Calls into the services go through Guarded or RunLogged, so a failure there is logged and does
 * not break the surrounding lifecycle step.
 */
#include "client/screens/home/hud/main_screen_quest_list.h"

#include <string>
#include <vector>

#include "client/kernel/frame_schedule.h"
#include "client/presentation/audio_utils.h"
#include "client/screens/home/common/home_services.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/popups/main_screen_notification_view.h"
#include "engine/ui/controls.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client {

namespace {

// Runs `call`; a throw is logged and goes no further (the slots of later subsystems).
template <class Call>
void Guarded(Call&& call) {
    try {
        call();
    } catch (...) {
        FrameSchedule::LogCurrentException();
    }
}

// Runs a flow of a slot without awaiting it: a throw while starting it, or its failure later, is
// logged.
template <class Start>
void RunLogged(Start&& start) {
    Guarded([&] { AwaitableExtensions::Eat(start()); });
}

// The display resources of the first exercise that shows any; empty when none does.
std::vector<configs::ItemStack> DisplayedResources(const ExpeditionQuest& quest) {
    // Lists are not merged: with exercises null, empty, {A}, {B} the result is {A}.
    for (const auto& exercise : quest.exercises()) {
        if (exercise == nullptr) continue;
        std::vector<configs::ItemStack> shown = exercise->GetDisplayResources();
        if (!shown.empty()) return shown;
    }
    return {};
}

}  // namespace

// Copies the authored references and sounds but not quest_, click_ or resourcesAwaiter. The click
// listener and the awaiter's callback are bound to the source object's `this`, so a copy must get
// its own through OnCreated and SetData.
MainScreenQuestView::MainScreenQuestView(const MainScreenQuestView& other)
    : ReorderableListElement<std::shared_ptr<ExpeditionQuest>>(other),
      completeAnim(other.completeAnim),
      canBeCompletedGroup(other.canBeCompletedGroup),
      icon(other.icon),
      bg(other.bg),
      bgHome(other.bgHome),
      bgNormal(other.bgNormal),
      bgTimepressing(other.bgTimepressing),
      soundCompleted(other.soundCompleted),
      rewardGroup(other.rewardGroup),
      rewards(other.rewards) {}

void MainScreenQuestView::SetData(const std::shared_ptr<ExpeditionQuest>& quest) {
    quest_ = quest;
    if (quest_ == nullptr) {
        RefreshCanBeCompleted();
        return;
    }
    const std::shared_ptr<const configs::ENodeQuest> node = quest_->data();
    if (engine::ui::SpriteImage* image = icon.Get(); image != nullptr && node != nullptr) {
        GlobalContentExtensions::SetIcon(*image, node->icon());
    }
    if (engine::ui::SpriteImage* image = bg.Get()) {
        const std::shared_ptr<const configs::ExpeditionData> expedition = quest_->expedition();
        // The special event test comes first, so such an expedition gets bgTimepressing even
        // without a finishNode. A quest with no expedition gets bgHome.
        const SpriteField& look = expedition != nullptr && expedition->accessibility == configs::ExpeditionAccessibility::SpecialEvent
                                      ? bgTimepressing
                                  : expedition == nullptr || expedition->finishNode == nullptr ? bgHome
                                                                                               : bgNormal;
        // An unset look leaves the image's present sprite in place.
        if (look) image->sprite = look.get();
    }
    const std::vector<configs::ItemStack> shown = DisplayedResources(*quest_);
    // Can be true only when node is non-null, which the node->rewards access below relies on.
    const bool advertise = node != nullptr && (static_cast<std::int32_t>(node->noResultScreen) &
                                               static_cast<std::int32_t>(configs::QuestFlags::AdvertiseReward)) != 0;
    if (engine::core::SceneObject* group = rewardGroup.Get()) group->SetActive(advertise);
    if (ItemStackView* strip = rewards.Get(); strip != nullptr && advertise) strip->SetRewardsOrIcon(node->rewards);
    if (!shown.empty()) {
        if (resourcesAwaiter == nullptr) {
            // Created on the first binding that shows resources, then reused by later ones, which
            // only replace the watched set.
            resourcesAwaiter = std::make_unique<ResourcesAwaiter>(Action::Of<&MainScreenQuestView::RefreshCanBeCompleted>(this), true);
        }
        resourcesAwaiter->SetResources(&shown);
    } else {
        // A quest that shows no resources keeps no watcher of the previous binding's resources,
        // so its card shows no badge of them.
        resourcesAwaiter.reset();
    }
    // Must follow the awaiter's update or reset, since the badge is computed from it.
    RefreshCanBeCompleted();
}

void MainScreenQuestView::Refresh() { SetData(quest_); }

void MainScreenQuestView::RefreshCanBeCompleted() {
    if (engine::core::SceneObject* badge = canBeCompletedGroup.Get()) {
        badge->SetActive(resourcesAwaiter != nullptr && resourcesAwaiter->IsCompleted());
    }
}

AnimationPlayback MainScreenQuestView::PlayDisappearAnim() {
    // Only a completed quest gets the sound and completion animation; a card removed for another
    // reason, or unbound, uses the base animation.
    if (quest_ == nullptr || !quest_->IsCompleted()) return ReorderableListElement::PlayDisappearAnim();
    if (soundCompleted.IsSet()) AudioUtils::PlayUi(soundCompleted);
    return completeAnim.Play(false, 1);
}

void MainScreenQuestView::Click() {
    // Clicking the card that the open notification points at just closes it, so a second click
    // toggles it off instead of opening the task again.
    if (MainScreenNotificationView* shown = MainScreenNotificationView::current.Get()) {
        const engine::ui::UiRect* target = shown->target();
        if (target != nullptr && &target->Owner() == &Owner()) {
            shown->Close();
            return;
        }
    }
    if (quest_ == nullptr) return;
    // A local owner keeps the quest alive through the service call even if the card is rebound
    // meanwhile.
    const std::shared_ptr<ExpeditionQuest> quest = quest_;
    HomeServices& services = HomeServices::Current();
    if (!quest->viewed()) {
        RunLogged([&] { return services.startQuest(quest); });
    } else {
        RunLogged([&] { return services.showQuestTask(quest, "Manual open"); });
    }
}

void MainScreenQuestView::OnCreated() {
    ReorderableListElement::OnCreated();
    // The listener captures `this`, so its subscription is held in click_ and dropped in
    // OnDestroying.
    if (auto* button = Owner().Get<engine::ui::Button>()) click_ = button->onClick.AddListener([this] { Click(); });
}

void MainScreenQuestView::OnDestroying() {
    click_ = {};
    resourcesAwaiter.reset();
    ReorderableListElement::OnDestroying();
}

void MainScreenQuestList::Refresh() {
    Guarded([this] { SetData(HomeServices::Current().visibleQuests(), ListDataOperation::Default); });
}

MainScreenQuestView* MainScreenQuestList::InsertElement(const std::shared_ptr<ExpeditionQuest>& quest) {
    MainScreenQuestView* view = Base::InsertElement(quest);
    // Puts the newest card first among its siblings: inserting A, B, C in turn shows C, B, A.
    if (view != nullptr) view->Owner().MoveToFirst();
    return view;
}

AnimationPlayback MainScreenQuestList::RemoveElement(const std::shared_ptr<ExpeditionQuest>& quest) {
    return Base::RemoveElement(quest, true);
}

void MainScreenQuestList::OnCreated() {
    // Guarded so that Base::OnCreated still runs if registration throws.
    Guarded([this] { HomeServices::Current().setCurrentQuestList(*this); });
    Base::OnCreated();
}

void MainScreenQuestList::OnEnabled() {
    Base::OnEnabled();
    // Rereads the quests on every enable, picking up changes made while the list was disabled.
    Refresh();
}

void MainScreenQuestList::OnDestroying() {
    // Unregisters before the base teardown, so the services stop referring to this list while it
    // is still whole.
    Guarded([this] { HomeServices::Current().removeCurrentQuestList(*this); });
    Base::OnDestroying();
}

}  // namespace tamrows::client
