/*
 * Runs a dropped item's icon from its appearance to its arrival at a counter. SetData stores the
 * item, its reservation and the target; OnStart then starts Life, which waits out the delay, plays
 * the appear animation and hands a Flight to ItemDropFlights. That driver calls Land, which gives
 * the reservation back, pokes the target and disposes the view. Destroying the view earlier also
 * ends in Dispose, so the reservation is returned either way. GetFlyTarget picks the place an item
 * flies to.
 */
#include "client/presentation/item_drop_view.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "client/gui/core/gui_context.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_screen.h"
#include "client/kernel/engine_seams.h"
#include "client/presentation/detail/item_drop_flights.h"
#include "client/presentation/item_drop_view_config.h"
#include "client/presentation/detail/frame_values.h"
#include "client/presentation/presentation_services.h"
#include "client/scene/scene_utils.h"
#include "engine/core/object_table.h"
#include "shared/economy/item_stack_extensions.h"

namespace tamrows::client {

using configs::ItemStack;
using configs::StackType;

namespace {

// Tosses the icon along a random direction while a gravity curve shifts it vertically. The config
// is held by reference across frames and must outlive the routine; the view is held by a checked
// reference and may vanish.
engine::loop::RoutineTask DropRoutine(const ItemDropAnimationConfig& config, engine::core::ObjectRef<ItemDropView> view,
                                      float scale) {
    if (!view) co_return;
    const engine::math::Vector3 start = view->Owner().localPosition;
    float base = -90;
    if (config.direction == ItemDropAnimationConfig::Direction::LeftOrRight) base = Engine::RandomValue() < 0.5f ? 90 : -90;
    // Spreads the angle evenly around the base: with base -90, a randomization of 20 and a random
    // value of 0.75, it is -90 - 20 + 30 = -80.
    const float angle = base - config.angleRandomization + Engine::RandomValue() * 2 * config.angleRandomization;
    const float radians = angle * std::numbers::pi_v<float> / 180;
    // Angle 0 points up and positive angles turn left, so -90 gives (1, 0), to the right, and 90
    // gives (-1, 0).
    const engine::math::Vector2 direction{-std::sin(radians), std::cos(radians)};
    const float d = detail::RandomIn(config.distance);
    // Halving y flattens the toss.
    const engine::math::Vector2 forward{direction.x * d, direction.y * d * 0.5f};
    const float g = detail::RandomIn(config.gravityDistance);
    float t = 0;
    // A drop time of zero skips the loop, so the division below never sees it.
    while (t < config.dropTime) {
        // The view is looked up anew after each yield, as it may have been destroyed in between.
        ItemDropView* v = view.Get();
        if (v == nullptr) co_return;
        const float u = t / config.dropTime;
        const float f = config.dropForward.Evaluate(u);
        v->Owner().localPosition = start + engine::math::Vector3{f * forward.x, f * forward.y + config.dropGravity.Evaluate(u) * g, 0};
        v->Owner().localScale = {config.dropScaleX.Evaluate(u) * scale, config.dropScaleY.Evaluate(u) * scale, 1};
        co_yield engine::loop::NextFrame{};
        t += detail::FrameTime();
    }
}

engine::loop::RoutineTask AppearRoutine(const ItemAppearAnimationConfig& config, engine::core::ObjectRef<ItemDropView> view,
                                        float scale) {
    if (!view) co_return;
    // Life hides the label before it starts this animation, so the amount has to be switched on
    // again here.
    view->ShowAmountText();
    float t = 0;
    while (t < config.appearTime) {
        ItemDropView* v = view.Get();
        if (v == nullptr) co_return;
        const float s = config.appearScale.Evaluate(t / config.appearTime) * scale;
        v->Owner().localScale = {s, s, s};
        co_yield engine::loop::NextFrame{};
        t += detail::FrameTime();
    }
}

}  // namespace

std::shared_ptr<engine::loop::Routine> ItemDropAnimationConfig::Animate(ItemDropView& icon, float scale) const {
    return std::make_shared<engine::loop::RoutineTask>(DropRoutine(*this, engine::core::ObjectRef<ItemDropView>(&icon), scale));
}

std::shared_ptr<engine::loop::Routine> ItemAppearAnimationConfig::Animate(ItemDropView& icon, float scale) const {
    return std::make_shared<engine::loop::RoutineTask>(AppearRoutine(*this, engine::core::ObjectRef<ItemDropView>(&icon), scale));
}

const ItemAppearAnimationBase* ItemDropViewConfig::GetRewardSpawnAnimation(RewardSpawnAnimation animation,
                                                                           bool& showText) const {
    // Only InstantDrop asks Life for the amount text; it has no case of its own below and takes
    // the default drop. Instant returns null, meaning no animation at all.
    showText = animation == RewardSpawnAnimation::InstantDrop;
    switch (animation) {
        case RewardSpawnAnimation::Appear: return &appear;
        case RewardSpawnAnimation::Instant: return nullptr;
        case RewardSpawnAnimation::DropCasbhackChest: return &cashbackChestDrop;
        default: return &defaultDrop;
    }
}

void ItemDropView::SetData(const ItemStack& carried, std::shared_ptr<ResourceFake> reservation, float startDelay,
                           RewardSpawnAnimation animation, ItemDropViewFlyTarget* target, const ItemCategoryParameters* category) {
    count = carried.amount;
    const std::shared_ptr<Icon> stackIcon = ItemStackExtensions::GetIcon(carried);
    const SpriteReference sprite = stackIcon ? SpriteReference(stackIcon->assetGuid) : SpriteReference();
    SetData(sprite, std::move(reservation), startDelay, animation, target, category);
    // Must follow the call above, which resets the stack to None.
    stack = carried;
}

void ItemDropView::SetData(const SpriteReference& sprite, std::shared_ptr<ResourceFake> reservation, float startDelay,
                           RewardSpawnAnimation animation, ItemDropViewFlyTarget* target, const ItemCategoryParameters* category) {
    FindOwnParts();
    // Takes this view's own reference, which Release gives back. It has to come before the move
    // below, which empties the pointer.
    if (reservation) reservation->AddRef();
    if (engine::ui::SpriteImage* image = icon.Get()) BundlerImageUtils::SetSpriteAsync(*image, sprite);
    fake = std::move(reservation);
    stack = ItemStack::None;
    flyTarget = target;
    delay = startDelay;
    dropAnimation = animation;
    // The category is kept by pointer, so it must outlive the view. Null becomes the shared Empty
    // entry, which lets Life dereference it unchecked.
    categoryParameters = category != nullptr ? category : &ItemCategoryParameters::Empty;
}

void ItemDropView::ShowAmountText() {
    LText* label = text.Get();
    if (label == nullptr) return;
    label->Owner().SetActive(true);
    // A count below 1 leaves the label active but blank.
    label->SetText(korv::localization::LString::FromText(count >= 1 ? std::to_string(count) : std::string()));
}

namespace {

// Whether `part` is `root` or below it.
bool Inside(const engine::core::SceneObject& part, const engine::core::SceneObject& root) {
    for (const engine::core::SceneObject* o = &part; o != nullptr; o = o->Parent()) {
        if (o == &root) return true;
    }
    return false;
}

}  // namespace

void ItemDropView::OnCreated() { FindOwnParts(); }

// Parts that already lie within this object are kept, so calling it from both OnCreated and
// SetData is harmless.
void ItemDropView::FindOwnParts() {
    // A copy made in code keeps the template's references: it takes its own parts instead.
    if (auto* image = icon.Get(); image == nullptr || !Inside(image->Owner(), Owner())) {
        icon = FindInChildren<engine::ui::SpriteImage>(true);
    }
    if (auto* label = text.Get(); label == nullptr || !Inside(label->Owner(), Owner())) text = FindInChildren<LText>(true);
}

// Life reads the delay, animation, category and target that SetData stores, so SetData has to come
// first. Without a GUI context no routine starts.
void ItemDropView::OnStart() {
    if (auto* context = GuiContext::Existing()) life_ = context->routines().Start(*this, Life());
}

void ItemDropView::Release() {
    if (!fake) return;
    // The member is emptied before RemoveRef runs, so a nested or later call finds nothing and the
    // reference is returned once.
    const std::shared_ptr<ResourceFake> held = std::move(fake);
    fake.reset();
    held->RemoveRef(stack);
}

void ItemDropView::Dispose() {
    if (disposed_) return;
    // Set before anything else, because destroying the owner leads to OnDestroying, which calls
    // Dispose again.
    disposed_ = true;
    Release();
    // Waiters get true however the view ended, landed or destroyed early.
    if (arrivedTcs) arrivedTcs->SetResult(true);
    // Skipped when the destruction is already under way, as when the call comes from OnDestroying.
    if (!Owner().IsBeingDestroyed() && !Owner().IsMarkedForDestroy()) engine::core::Destroy(&Owner());
}

void ItemDropView::OnDestroying() { Dispose(); }

// Covers the time up to the flight's first pose; after Add the routine ends and ItemDropFlights
// moves the icon.
engine::loop::RoutineTask ItemDropView::Life() {
    const ItemDropViewConfig& config = PresentationServices::DropConfig();
    const ItemCategoryParameters& category = *categoryParameters;
    const float s = dropAnimation == RewardSpawnAnimation::Appear ? 1 : detail::RandomIn(category.scale);
    if (delay > 0) {
        // Only the image is switched off during the delay; the object stays active.
        if (auto* image = icon.Get()) image->SetEnabled(false);
        float waited = 0;
        while (waited < delay) {
            co_yield engine::loop::NextFrame{};
            waited += detail::FrameTime();
        }
        if (auto* image = icon.Get()) image->SetEnabled(true);
    }
    bool showText = false;
    const ItemAppearAnimationBase* animation = config.GetRewardSpawnAnimation(dropAnimation, showText);
    if (showText) {
        ShowAmountText();
    } else if (LText* label = text.Get()) {
        label->Owner().SetActive(false);
    }
    detail::ParticleClock particles{&category};
    particles.Restart();
    if (animation != nullptr) {
        const auto routine = animation->Animate(*this, s);
        // The animation steps before the yield, so its first pose shows in the frame it starts.
        // Particles advance after the yield, with the new frame's duration.
        while (routine->Step()) {
            co_yield engine::loop::NextFrame{};
            particles.Advance(detail::FrameTime(), Owner());
        }
        routine->Dispose();
    }
    if (particles.active() && category.particleInitialCount > 0) {
        PresentationServices::Current().spawnParticles(category.particleType, Owner(), category.particleInitialCount);
    }

    const float duration = config.collectTime;
    engine::core::SceneObject& self = Owner();
    self.localPosition.z = 0;
    const engine::math::Vector2 start = SceneUtils::GetScreenPos(self);
    // Without a target the icon leaves vertically at its own x: a screen centre at y 540 gives a
    // target y of 1580.
    engine::math::Vector2 target{start.x, RewardSpawner::ScreenCentre()().y * 2 + 500};
    // The target's position is read once, so the flight does not follow a target that moves
    // afterwards.
    if (ItemDropViewFlyTarget* aim = flyTarget.Get()) target = SceneUtils::GetScreenPos(aim->Owner());
    // With no collect time the item lands at once, which also keeps a zero duration out of the
    // division in the flight step.
    if (!(duration > 0)) {
        Land();
        co_return;
    }
    // The overlay maps screen pixels to its plane affinely: the world points of the start and of
    // one pixel along x and y, worked out once, give every point of the flight.
    detail::Flight flight;
    SceneUtils::SetScreenPos(self, {start.x + 1, start.y});
    const engine::math::Vector3 alongX = self.Position();
    SceneUtils::SetScreenPos(self, {start.x, start.y + 1});
    const engine::math::Vector3 alongY = self.Position();
    // Puts the icon back after the two one-pixel probes, so that the origin is its real start.
    SceneUtils::SetScreenPos(self, start);
    flight.origin = self.Position();
    // One pixel's world step times the pixel distance: from x 100 to 400 this is 300 steps, the
    // whole way along x.
    flight.stepX = (alongX - flight.origin) * (target.x - start.x);
    flight.stepY = (alongY - flight.origin) * (target.y - start.y);
    flight.view = detail::KnownRef<ItemDropView>(this);
    flight.image = detail::KnownRef<engine::ui::UiGraphic>(icon.Get());
    flight.scale = s;
    // A hidden label is left out, so no fading is spent on it.
    if (LText* label = text.Get(); label != nullptr && label->Owner().ActiveSelf()) flight.text = detail::KnownRef<LText>(label);
    flight.particles = particles;
    // Draws a new first emission time, since the flight counts its particle time from zero.
    flight.particles.Restart();
    detail::ShowFlightAt(flight, config, *this, 0);
    detail::ItemDropFlights::Add(flight);
}

// Dispose comes last because it destroys the view, whose stack the target still needs. It finds
// the reservation already released and does not return it twice.
void ItemDropView::Land() {
    Release();
    if (ItemDropViewFlyTarget* aim = flyTarget.Get()) aim->Poke(stack);
    Dispose();
}

// The top screen is asked first and sees the stack as it came; the main screen's counters are used
// only if it offers nothing, and they go by the expanded package. Null means there is no target,
// and Life then sends the icon off vertically.
ItemDropViewFlyTarget* ItemDropView::GetFlyTarget(const ItemStack& stack) {
    if (ScreenController* controller = ScreenController::Instance()) {
        if (UIScreen<>* top = controller->GetTopScreen()) {
            if (ItemDropViewFlyTarget* own = top->GetItemStackFlyTarget(stack)) return own;
        }
    }
    IItemFlyTargets* targets = PresentationServices::Current().flyTargets();
    if (targets == nullptr || !targets->mainScreenOnStack()) return nullptr;
    const ItemStack expanded = stack.ExpandPackage();
    using Counter = IItemFlyTargets::Counter;
    switch (expanded.type) {
        case StackType::Currency:
            return targets->CounterTarget(expanded.currencyType() == configs::CurrencyType::Money ? Counter::Money : Counter::Cash);
        case StackType::Experience: return targets->CounterTarget(Counter::Experience);
        case StackType::Item:
        case StackType::ItemChance:
        case StackType::ExpeditionItem: return targets->CounterTarget(Counter::Inventory);
        case StackType::Special: {
            const std::shared_ptr<ISpecialReward> reward = ItemStackExtensions::GetSpecialReward(expanded);
            if (!reward) return nullptr;
            return GetSpecialFlyTarget(reward->type(), reward.get(), expanded);
        }
        case StackType::Energy:
            return targets->CounterTarget(expanded.energyType() == configs::EnergyType::Normal ? Counter::Energy : Counter::EnergyAlt);
        case StackType::Relation: return targets->CounterTarget(Counter::Relations);
        case StackType::Fake: {
            // A custom icon takes precedence over an offer's side icon here; OfferCurrency below
            // tries them the other way round.
            if (ItemDropViewFlyTarget* custom = targets->GetCustomIconFlyTarget(expanded)) return custom;
            return targets->OfferSideIconTarget(expanded);
        }
        case StackType::TamrowerPoints: return targets->CounterTarget(Counter::TamrowerPoints);
        default: return nullptr;
    }
}

ItemDropViewFlyTarget* ItemDropView::GetSpecialFlyTarget(SpecialRewardType type, const ISpecialReward* reward,
                                                         const ItemStack& stack) {
    IItemFlyTargets* targets = PresentationServices::Current().flyTargets();
    if (targets == nullptr || !targets->mainScreenOnStack()) return nullptr;
    using Counter = IItemFlyTargets::Counter;
    switch (type) {
        case SpecialRewardType::Collection: return targets->CounterTarget(Counter::Collection);
        case SpecialRewardType::GameEvent:
        case SpecialRewardType::GameEventCurrency:
        case SpecialRewardType::GameEventScoring: {
            bool found = false;
            ItemDropViewFlyTarget* widget = targets->GameEventScreenTarget(type, reward, found);
            // The flag, not the pointer, ends the search: a result marked found but null is
            // returned as null, without trying the fallbacks.
            if (found) return widget;
            if (ItemDropViewFlyTarget* custom = targets->GetCustomIconFlyTarget(stack)) return custom;
            return targets->GetEventFlyTarget(reward);
        }
        case SpecialRewardType::Clothing:
            // This lookup has a side effect: asking for a clothing target also calls
            // RemoveKnownClothing for the reward, so it should not be called merely to probe.
            targets->RemoveKnownClothing(reward);
            return targets->CounterTarget(Counter::Clothing);
        case SpecialRewardType::MapObjectStorage: return targets->CounterTarget(Counter::Construction);
        case SpecialRewardType::MapObject: return targets->CounterTarget(Counter::MapObjectAwards);
        case SpecialRewardType::OfferCurrency: {
            if (ItemDropViewFlyTarget* side = targets->OfferSideIconTarget(stack)) return side;
            return targets->GetCustomIconFlyTarget(stack);
        }
        case SpecialRewardType::GameEventExtraOffer: return targets->ExtraOfferLineTarget(reward);
        case SpecialRewardType::SeasonPass: return targets->SeasonPassTarget(reward);
        default: return nullptr;
    }
}

}  // namespace tamrows::client
