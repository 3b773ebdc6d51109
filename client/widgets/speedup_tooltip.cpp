/*
 * Shows a running timer over its entity, offers to finish it for cash or items, and can lead on to
 * the nearest field still growing. SetData stores the provider, prices the item path and starts
 * Tick, which refreshes the bar and prices each second and closes the tooltip at the end. The
 * click handlers speed up through the provider, close, then run ShowNextTooltip. That search
 * starts from provider_, so the provider has to stay set after Close. The provider can vanish with
 * its entity, so it is asked for again after each wait.
 */
#include "client/widgets/speedup_tooltip.h"

#include <limits>
#include <memory>
#include <utility>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/one_purchase.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

using configs::ItemStack;
using configs::SpeedupType;

namespace {

// The text is there and not empty.
bool Shown(const korv::localization::LStringPtr& text) { return text != nullptr && !text->ToString().empty(); }

// Holds a lock until the scope ends, however it ends (a lock instance releases only when
// disposed, not when the last handle goes).
class HeldLock {
public:
    // `lock` must not be null, since the destructor dereferences it untested.
    explicit HeldLock(std::shared_ptr<LockInstance> lock) : lock_(std::move(lock)) {}
    // A copy would dispose the same lock a second time.
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { lock_->Dispose(); }

private:
    std::shared_ptr<LockInstance> lock_;
};

}  // namespace

// Copies the widget references only. The provider, the running tick and the click listeners belong
// to one instance; a copy gets its own through SetData and OnCreated.
SpeedupTooltip::SpeedupTooltip(const SpeedupTooltip& other)
    : EntityTooltip<EntityBehaviour>(other),
      ISourceTag(other),
      caption(other.caption),
      subtext(other.subtext),
      speedupItemText(other.speedupItemText),
      progressBar(other.progressBar),
      speedupButton(other.speedupButton),
      speedupItemButton(other.speedupItemButton),
      speedupItemImage(other.speedupItemImage),
      buttonGroup(other.buttonGroup) {}

SpeedupTooltip* SpeedupTooltip::Show(ISpeedupProvider& entity, bool showNext) {
    EntityBehaviour& owner = entity.entity();
    // The opening shows the behaviour as its own provider; a provider beside its behaviour is
    // set after it.
    const SpeedupProviderRef separate(dynamic_cast<ISpeedupProvider*>(&owner) != &entity ? &entity : nullptr);
    // When the behaviour is itself the provider, the two addresses match and `separate` holds
    // none, so the callback does not repeat SetData.
    const GUIPromise<SpeedupTooltip> shown = ShowRaw<SpeedupTooltip>(
        owner,
        [showNext, separate](SpeedupTooltip& tooltip) {
            // The callback captures the reference rather than the raw pointer, so a provider whose
            // entity has gone by then is skipped.
            if (ISpeedupProvider* provider = separate.Get()) tooltip.SetData(*provider);
            tooltip.showNextTooltip = showNext;
        },
        {}, ShowTooltipMode::NoCameraScroll);
    return shown.result.Get();
}

ISpeedupProvider* SpeedupTooltip::provider() const { return provider_.Get(); }

// Forwards the source of the action that started the timer; 0 when the provider is gone or has no
// source.
std::int32_t SpeedupTooltip::sourceId() const {
    const ISpeedupProvider* current = provider();
    const ISourceTag* tag = current != nullptr ? current->source() : nullptr;
    return tag != nullptr ? tag->sourceId() : 0;
}

std::int32_t SpeedupTooltip::sourceExtra() const {
    const ISpeedupProvider* current = provider();
    const ISourceTag* tag = current != nullptr ? current->source() : nullptr;
    return tag != nullptr ? tag->sourceExtra() : 0;
}

void SpeedupTooltip::SetData(EntityBehaviour& entity) {
    // An entity that is no provider leaves the data as it is; Show then sets the separate
    // provider.
    if (auto* timed = dynamic_cast<ISpeedupProvider*>(&entity)) SetData(*timed);
}

void SpeedupTooltip::SetData(ISpeedupProvider& value) {
    provider_ = SpeedupProviderRef(&value);
    if (LText* label = caption.Get()) {
        const korv::localization::LStringPtr header = value.speedupHeader();
        label->Owner().SetActive(Shown(header));
        label->SetText(header);
    }
    // Cleared here so that an earlier provider's cost does not remain when there is no button
    // group to recompute it.
    speedupItemCost = ItemStack::None;
    if (LText* label = subtext.Get()) {
        const korv::localization::LStringPtr text = value.speedupSubtext();
        label->Owner().SetActive(text != nullptr);
        if (text != nullptr) label->SetText(text);
    }
    if (engine::core::SceneObject* group = buttonGroup.Get()) {
        group->SetActive(value.type() != SpeedupType::Invalid);
        // Reads provider_ and sets speedupItemCost, so it has to run before the item button, hint
        // and icon below are filled.
        UpdateItemCost();
        const bool withItem = speedupItemCost.item() != nullptr;
        if (engine::ui::Button* button = speedupItemButton.Get()) button->Owner().SetActive(withItem);
        if (withItem) {
            tutorial = QuestTutorials::GetTutorial(speedupItemCost);
            if (engine::ui::SpriteImage* image = speedupItemImage.Get()) {
                GlobalContentExtensions::SetIcon(*image, ItemStackExtensions::GetIcon(speedupItemCost));
            }
        }
    }
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr) return;
    // Ends the tick of an earlier provider, so that one tick at a time drives this tooltip.
    context->routines().Stop(tick_);
    tick_ = context->routines().Start(*this, Tick());
}

// A non-null answer also proves that the provider and the global configs exist; callers rely on
// this and dereference both without a test of their own.
const configs::SpeedupTypeInfo* SpeedupTooltip::TypeInfo() const {
    const ISpeedupProvider* current = provider();
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    if (current == nullptr || global == nullptr) return nullptr;
    // The enum value is the index into speedupTypes, so the list must keep the enum's order. With
    // 4 entries, values 0 to 3 find one and 4 or -1 gives null.
    const auto index = static_cast<std::int32_t>(current->type());
    if (index < 0 || index >= static_cast<std::int32_t>(global->speedupTypes.size())) return nullptr;
    return &global->speedupTypes[static_cast<std::size_t>(index)];
}

const configs::SpeedupTypeInfo* SpeedupTooltip::SpeedupInfo() const {
    const configs::SpeedupTypeInfo* info = TypeInfo();
    // An item that skips no time cannot price a speed-up (the count divides by it).
    if (info == nullptr || info->speedupItem == nullptr || info->speedupTime.value <= 0) return nullptr;
    return info;
}

void SpeedupTooltip::UpdateItemCost() {
    const ISpeedupProvider* current = provider();
    speedupItemCost = ItemStack::None;
    // SpeedupInfo is built on TypeInfo, so passing this test makes `current` and the configs
    // non-null.
    if (SpeedupInfo() != nullptr) {
        korv::Duration left = current->endTime().TimeLeft();
        // A timer past its end, say with -3 left, is priced as having 0 left.
        if (left.value < 0) left = korv::Duration(0);
        speedupItemCost = configs::GlobalConfigs::Instance()->GetSpeedupItemCost(current->type(), current->speedupData(), left, 1);
    }
    if (LText* label = speedupItemText.Get()) label->SetText(korv::localization::LString::FromInt(speedupItemCost.amount));
}

korv::Timestamp SpeedupTooltip::NextItemUpdateTime() const {
    const ISpeedupProvider* current = provider();
    // The value does not matter in this case: Tick finds the provider missing and ends before it
    // uses the time.
    if (current == nullptr) return korv::Timestamp::Now();
    const korv::Timestamp end = current->endTime();
    // A fixed cost does not change as time runs down, so no refresh is due before the end.
    if (current->speedupData().fixedSpeedupCost() >= 1 || end.Passed()) return end;
    const configs::SpeedupTypeInfo* info = SpeedupInfo();
    if (info == nullptr) return end;
    const std::int32_t left = end.TimeLeft().value;
    const std::int32_t step = info->speedupTime.value;
    const korv::Timestamp now = korv::Timestamp::Now();
    // Aims at the moment when a whole number of steps is left. With 130 left and a step of 60, 130
    // / 60 is 2 and the refresh comes in 10, at 120 left. With 40 left, 40 / 60 is 0 and the
    // refresh falls 60 ahead, after the end. An exact 120 gives now, so a following tick refreshes
    // and plans anew. SpeedupInfo guarantees a step above zero, which keeps the division valid.
    return left / step > 0 ? korv::Timestamp(now.value + left % step) : korv::Timestamp(now.value + step);
}

engine::loop::RoutineTask SpeedupTooltip::Tick() {
    korv::Timestamp nextItemUpdate = NextItemUpdateTime();
    while (true) {
        const ISpeedupProvider* current = provider();
        // A gone entity closes the tooltip on the next frame (the entity tooltip base sees to it).
        if (current == nullptr) co_return;
        if (CashButton* button = speedupButton.Get()) {
            button->Owner().SetActive(current->type() != SpeedupType::Invalid);
            // A type the configs do not list has no price.
            if (TypeInfo() != nullptr) button->SetCash(configs::GlobalConfigs::Instance()->SpeedupCash(current->type(), current->endTime()));
        }
        // The bar is drawn before the answer is known, so the last pass still shows the ended
        // timer. Close then stops this very routine, so nothing may follow it but the return.
        if (!SpeedupProviderRef::ShowTimeLeft(*current, progressBar)) {
            Close();
            co_return;
        }
        // The cash price is set on every pass, while the item price is recomputed only when
        // NextItemUpdateTime says it is due.
        if (nextItemUpdate.Passed()) {
            nextItemUpdate = NextItemUpdateTime();
            UpdateItemCost();
        }
        co_yield engine::loop::Seconds(1);
    }
}

void SpeedupTooltip::SpeedupForCashClick() {
    ISpeedupProvider* current = provider();
    // Covers a missing provider as well, so `current` can be used below.
    if (TypeInfo() == nullptr) return;
    // Priced afresh at the click, because the amount on the button can be up to a tick old.
    current->Speedup(configs::GlobalConfigs::Instance()->SpeedupCash(current->type(), current->endTime()));
    Close();
    RunLogged(ShowNextTooltip());
}

korv::Task<void> SpeedupTooltip::SpeedupForItemClick() {
    // The tooltip can be destroyed during the purchase, so after the wait it is reached through
    // this reference and not through `this`.
    const engine::core::ObjectRef<SpeedupTooltip> self(this);
    // Copied because Tick keeps running during the wait and may change speedupItemCost; the player
    // pays the amount that stood at the click.
    const ItemStack cost = speedupItemCost;
    std::shared_ptr<TutorialHint> hint = tutorial;
    bool paid = false;
    if (cost.item() != nullptr) paid = co_await UserGlobal::EnsureEnough(cost, this, false);
    SpeedupTooltip* live = self.Get();
    if (live == nullptr) co_return;
    ISpeedupProvider* current = live->provider();
    if (paid && current != nullptr) {
        // -1 selects the item path, whose cost EnsureEnough has dealt with above.
        current->Speedup(-1);
    } else if (hint != nullptr) {
        hint->Run(false);
    }
    live->Close();
    co_await live->ShowNextTooltip();
}

korv::Task<void> SpeedupTooltip::ShowNextTooltip() {
    if (!showNextTooltip) co_return;
    // The screen takes no input while the camera moves on to the next field.
    const HeldLock lock(ScreenController::LockScreen());
    EntityBehaviour* next = FindNearestEntity();
    auto* timed = dynamic_cast<ISpeedupProvider*>(next);
    // The timer may sit in another behaviour of the same entity, so the controller is asked when
    // the found one is no provider.
    if (timed == nullptr && next != nullptr && next->controller() != nullptr) timed = next->controller()->GetBehaviour<ISpeedupProvider>();
    WorldController* world = WorldController::Instance();
    if (timed == nullptr || world == nullptr) co_return;
    // Guards the raw pointers `next` and `timed` over the wait: both belong to the entity found,
    // and `timed` is used only if this still resolves.
    const engine::core::ObjectRef<engine::core::Component> target(next);
    korv::TaskCompletionSource<bool> moved;
    world->cameraController.MoveCameraTo(next->Owner().Position(), -1, {0, 0},
                                         [moved](bool reached) { moved.SetResult(reached); });
    // A move that another move replaced, or that was stopped, ends the chain: the player (or
    // another feature) has taken the camera elsewhere.
    const bool reached = co_await moved.GetTask();
    if (!reached || target.Get() == nullptr) co_return;
    // Passing true carries the chain on: a speed-up in the new tooltip leads to the next field,
    // until none is still growing.
    Show(*timed, true);
}

EntityBehaviour* SpeedupTooltip::FindNearestEntity() const {
    const ISpeedupProvider* current = provider();
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    if (current == nullptr || scene == nullptr) return nullptr;
    EntityBehaviour& own = const_cast<ISpeedupProvider*>(current)->entity();
    const std::shared_ptr<configs::EntityData> data = own.entityData();
    const EntityController* ownController = own.controller();
    const engine::math::Vector3 from = own.Owner().Position();
    EntityBehaviour* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    // Searching by the entity's own config limits the result to fields of the same kind.
    for (IFarmTimerState* field : scene->FindEntities<IFarmTimerState>(data.get())) {
        auto* behaviour = dynamic_cast<EntityBehaviour*>(field);
        // An empty field has no timer and a ready one has finished, so neither can be sped up.
        if (behaviour == nullptr || field->isEmpty() || field->isReady() || behaviour == &own) continue;
        // Another behaviour under the same controller is still this entity. The null test keeps an
        // entity without a controller from matching others that have none.
        if (ownController != nullptr && behaviour->controller() == ownController) continue;
        // Squared lengths sort like real ones and need no root: offsets (3, 4, 0) and (6, 0, 0)
        // give 25 and 36, so the first is nearer. On a tie the field found first stays.
        const float distance = engine::math::SquaredLength(behaviour->Owner().Position() - from);
        if (distance < best) {
            best = distance;
            nearest = behaviour;
        }
    }
    return nearest;
}

void SpeedupTooltip::Close() {
    if (GuiContext* context = GuiContext::Existing()) context->routines().Stop(tick_);
    // Forgets the stopped routine, so a later Close or SetData does not refer to it again.
    tick_ = {};
    EntityTooltip<EntityBehaviour>::Close();
}

void SpeedupTooltip::OnCreated() {
    EntityTooltip<EntityBehaviour>::OnCreated();
    const engine::core::ObjectRef<SpeedupTooltip> self(this);
    if (CashButton* button = speedupButton.Get()) {
        // The listener holds a reference instead of `this`, so a click that arrives after the
        // tooltip is destroyed does nothing.
        cashClicks_ = button->onClick.AddListener([self] {
            if (SpeedupTooltip* tooltip = self.Get()) tooltip->SpeedupForCashClick();
        });
    }
    if (engine::ui::Button* button = speedupItemButton.Get()) {
        itemClicks_ = button->onClick.AddListener([self] {
            if (SpeedupTooltip* tooltip = self.Get()) RunLogged(tooltip->SpeedupForItemClick());
        });
    }
}

}  // namespace tamrows::client
