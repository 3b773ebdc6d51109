/*
 * Draws the climbing screen of a mountain of gifts and runs the purchase of a step. Refresh reads
 * the walk's position from the node, stores it in activeStep and feeds the steps to the list,
 * whose elements compare their own index with activeStep to pick their marks. A click on an
 * element goes back through its owner to Upgrade, which starts a coroutine: cover the shortage,
 * lock the screen, let the map object buy, redraw. Elements therefore depend on activeStep being
 * set before the list is filled. Handles, not raw pointers, carry the screen and the map object
 * across waits.
 */
#include "client/features/expeditions/map_objects/mountain_of_gifts_screen.h"

#include <utility>

#include "client/features/expeditions/behaviours/expedition_mountain_of_gifts_behaviour.h"
#include "client/features/expeditions/map_objects/mountain_of_gifts_behaviour.h"
#include "client/features/expeditions/runtime/active_expedition.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/show_part.h"
#include "client/gui/text/localization_utils.h"
#include "client/kernel/lock_instance.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/one_purchase.h"
#include "engine/content/content_types.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

namespace {

// The screen lock of the upgrade, released when the flow leaves its scope on any path.
class ScreenLockScope {
public:
    ScreenLockScope() : lock_(ScreenController::LockScreen()) {}
    ~ScreenLockScope() {
        // LockScreen may have handed back no lock, so the release checks first.
        if (lock_ != nullptr) lock_->Dispose();
    }
    // A copy would dispose the same lock a second time, so copying is ruled out.
    ScreenLockScope(const ScreenLockScope&) = delete;
    ScreenLockScope& operator=(const ScreenLockScope&) = delete;

private:
    std::shared_ptr<LockInstance> lock_;
};

}  // namespace

// ---- MountainOfGiftsElementView ----

korv::localization::StaticKeyClass MountainOfGiftsElementView::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "MountainOfGiftsElementView";
    // A further static key on this view needs its own entry here for the key pass to see it.
    type.fields = {StaticKeyField::Key("InstantReward", InstantReward)};
    return type;
}

void MountainOfGiftsElementView::OnCreated() {
    fullRewards.InitOnCreate();
    upgradeClick_.Listen(upgradeButton, [this] { UpgradeClick(); });
}

// Leaves at most `count` views in the list, which lets SetData index the price by view. Going from
// three stacks to one destroys two copies and keeps the template. Going to zero also drops the
// template from the list and hides it, and the next call puts it back in first place. Without a
// template nothing is added.
void MountainOfGiftsElementView::FitPriceViews(std::size_t count) {
    ItemStackView* templ = priceTemplate.Get();
    if (priceElements.empty() && templ != nullptr) priceElements.emplace_back(templ);
    while (templ != nullptr && priceElements.size() < count) {
        // The copy goes under the template's own parent, so it sits beside it in the same layout.
        engine::core::SceneObject& copy = engine::core::Instantiate(templ->Owner(), templ->Owner().Parent(), false);
        priceElements.emplace_back(copy.Get<ItemStackView>());
    }
    while (priceElements.size() > count) {
        ItemStackView* last = priceElements.back().Get();
        priceElements.pop_back();
        if (last == nullptr) continue;
        // The template must survive, because later copies are made from it.
        if (last == templ) {
            last->Owner().SetActive(false);
        } else {
            engine::core::Destroy(&last->Owner());
        }
    }
}

void MountainOfGiftsElementView::SetData(configs::ENodeMountainOfGifts::Step data, int stepIndex) {
    step = std::move(data);
    index = stepIndex;
    // Read from the member, since the parameter has just been moved from.
    const std::vector<configs::ItemStack>& price = PriceOf(step);
    FitPriceViews(price.size());
    for (std::size_t i = 0; i < priceElements.size(); ++i) {
        ItemStackView* view = priceElements[i].Get();
        if (view == nullptr) continue;
        // An earlier step without a price may have hidden the template, so it is switched on
        // again.
        view->Owner().SetActive(true);
        view->SetData(price[i]);
    }
    // An amount of 50 turns the caption into "Сразу +50".
    if (LText* label = instantRewardAmount.Get()) label->SetText(InstantReward[step.instantReward.amount]);
    if (engine::ui::SpriteImage* image = instantRewardIcon.Get()) {
        GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(step.instantReward));
    }
    if (fullRewards.GetBlueprint() != nullptr) fullRewards.SetData(step.completeReward);

    MountainOfGiftsScreen* screen = owner();
    // Without an owner the first step counts as the active one.
    const std::int32_t active = screen != nullptr ? screen->activeStep : 0;
    // Exactly one of the three marks shows. With activeStep 2, elements 0 and 1 are done, 2 is
    // active and 3 onwards are locked.
    ShowPart(doneState, index < active);
    ShowPart(activeState, index == active);
    ShowPart(lockState, index > active);
    // The size is made signed before 1 is taken off, so an empty list gives -1 and matches no
    // element. With five steps, index 4 is the last.
    const bool last = screen != nullptr && screen->behaviour != nullptr &&
                      index == static_cast<std::int32_t>(screen->behaviour->mountainOfGifts->steps.size()) - 1;
    for (const auto& object : gold) ShowPart(object, last);
    for (const auto& object : nonGold) ShowPart(object, !last);

    if (engine::ui::SpriteImage* image = stageView.Get()) GlobalContentExtensions::SetIcon(*image, step.stepView);
    // Indexes count from 0 and captions from 1.
    if (LText* label = stageText.Get()) label->SetText(GlobalKeys::Stage[index + 1]);
}

void MountainOfGiftsElementView::UpgradeClick() {
    if (MountainOfGiftsScreen* screen = owner()) screen->Upgrade(step);
}

// ---- MountainOfGiftsScreen ----

GUIPromise<MountainOfGiftsScreen> MountainOfGiftsScreen::Show(MountainOfGiftsExpeditionEntityBehaviour& target) {
    return ShowRaw<MountainOfGiftsScreen>(
        [object = engine::core::ObjectRef<MountainOfGiftsExpeditionEntityBehaviour>(&target)](MountainOfGiftsScreen& screen) {
            // The object may be gone by the time the screen is set up. The screen then has no node
            // behaviour and Refresh does just the base work.
            if (MountainOfGiftsExpeditionEntityBehaviour* alive = object.Get()) screen.SetData(*alive);
        });
}

void MountainOfGiftsScreen::OnCreated() {
    UIScreen<>::OnCreated();
    list.InitOnCreate();
    helpClick_.Listen(helpButton, [this] { Help(); });
    RefreshOnChange<modules::Expedition>();
}

void MountainOfGiftsScreen::SetData(MountainOfGiftsExpeditionEntityBehaviour& target) {
    entity = &target;
    // The node behaviour is shared and stays alive with the screen, while the map object is held
    // by a handle that can turn null.
    behaviour = target.expedition;
}

void MountainOfGiftsScreen::Help() { help.Show(); }

// The flow takes the step by value: the reference belongs to a list element, which a redraw can
// refill while the flow waits.
void MountainOfGiftsScreen::Upgrade(const configs::ENodeMountainOfGifts::Step& step) { RunLogged(UpgradeFlow(step)); }

korv::Task<void> MountainOfGiftsScreen::UpgradeFlow(configs::ENodeMountainOfGifts::Step step) {
    // The screen and the object may go while the flow waits: only handles are kept.
    const engine::core::ObjectRef<MountainOfGiftsScreen> self(this);
    const engine::core::ObjectRef<MountainOfGiftsExpeditionEntityBehaviour> target = entity;
    const std::shared_ptr<ExpeditionMountainOfGiftsBehaviour> node = behaviour;
    if (node == nullptr) co_return;
    // The price is taken from the coroutine's own copy of the step, so its address stays valid
    // during the wait. The step serves this check alone: the object's Upgrade takes no argument
    // and works on the node's current step.
    const bool enough = co_await UserGlobal::EnsureEnough(&PriceOf(step), node->mountainOfGifts.get(), true);
    if (!enough) co_return;
    // Taken after the shortage is settled, so that wait runs without this lock. It is held through
    // the purchase and the redraw.
    const ScreenLockScope lock;
    // Looked up after the wait, because the object may have been destroyed meanwhile.
    MountainOfGiftsExpeditionEntityBehaviour* object = target.Get();
    if (object == nullptr) co_return;
    co_await object->Upgrade();
    if (MountainOfGiftsScreen* open = self.Get()) open->Refresh();
}

void MountainOfGiftsScreen::Refresh() {
    if (behaviour != nullptr) {
        const configs::ENodeMountainOfGifts& node = *behaviour->mountainOfGifts;
        const auto [step, collecting] = node.GetCurrentStep(behaviour->progress().get());
        // The last purchase of the climb ends here: the position turns to collecting, and the
        // screen closes without drawing the elements or running the base refresh.
        if (collecting) {
            Close();
            return;
        }
        // Must precede list.SetData below, as the elements read it while they are filled.
        activeStep = step;
        // Stays Null when the system, the node's expedition or its active run is absent, and the
        // timer label is then emptied.
        korv::Timestamp closeTime = korv::Timestamp::Null;
        const ExpeditionSystem* system = ExpeditionSystem::Instance();
        if (const configs::ExpeditionData* expedition = node.owner(); system != nullptr && expedition != nullptr) {
            if (const ActiveExpedition* active = system->GetActiveExpedition(*expedition)) closeTime = active->GetCloseTimer();
        }
        if (LText* label = timer.Get()) {
            if (closeTime.IsNull()) {
                label->SetText(korv::localization::LStringPtr());
            } else {
                // The callback keeps a handle because it can fire after the screen is gone, and
                // the visibility check keeps it from closing a screen that is no longer shown.
                label->SetText(LocalizationUtils::TimeLeftString(closeTime, [self = engine::core::ObjectRef<MountainOfGiftsScreen>(this)] {
                    if (MountainOfGiftsScreen* open = self.Get(); open != nullptr && open->visible()) open->Close();
                }));
            }
        }
        if (list.GetBlueprint() != nullptr) list.SetData(node.steps);
    }
    UIScreen<>::Refresh();
}

void RegisterMountainOfGiftsScreenTypes(engine::content::ContentTypes& types) {
    types.Component<MountainOfGiftsScreen>("MountainOfGiftsScreen");
    types.Invokable<MountainOfGiftsScreen>("Help", &MountainOfGiftsScreen::Help);
    types.Component<MountainOfGiftsElementView>("MountainOfGiftsElementView");
    types.Invokable<MountainOfGiftsElementView>("UpgradeClick", &MountainOfGiftsElementView::UpgradeClick);
}

}  // namespace tamrows::client
