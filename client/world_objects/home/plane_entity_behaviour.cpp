/*
 * Derives the plane's presence, cargo, countdown and overhead icon from the Plane module's end
 * time and the configured timeout. Module changes and the return timer run Refresh, which updates
 * the model, then the plates, then the entity state; a second timer drives only the plates.
 * UpdatePlane stores the presence that OnPlaneAnimationFinish reads when a clip ends, so the model
 * stays visible while the send clip plays. A tap runs TapFlow, which settles rewards and the next
 * order before it opens the screen.
 */
#include "client/world_objects/home/plane_entity_behaviour.h"

#include <algorithm>
#include <array>

#include "client/gui/core/screen_controller.h"
#include "client/visuals/content/global_content.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/home/detail/home_flow.h"
#include "client/world_objects/world_object_services.h"
#include "shared/configs/catalog/world/plane_data.h"
#include "shared/economy/inventory.h"
#include "shared/localization/duration_format.h"
#include "shared/modules/home/plane.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// The plane module and its config, both present or both null.
struct PlaneState {
    // Points into the module without owning it. finishTime() dereferences both members, so test
    // the state with operator bool first.
    const modules::Plane* module = nullptr;
    std::shared_ptr<configs::PlaneData> data;
    explicit operator bool() const { return module != nullptr && data != nullptr; }
    korv::Timestamp finishTime() const { return module->endTime + data->timeout; }
};

PlaneState CurrentPlane() {
    PlaneState state;
    if (korv::Profile::current() == nullptr) return state;
    state.data = configs::PlaneData::Instance();
    if (state.data) state.module = &modules::Plane::InstanceReadonly();
    return state;
}

}  // namespace

// Timers, presence, event handlers and the module subscription are not copied: a copy starts with
// none and gets its own timers in OnCreated.
PlaneEntityBehaviour::PlaneEntityBehaviour(const PlaneEntityBehaviour& other)
    : EntityBehaviour(other),
      planeObject(other.planeObject),
      cargo(other.cargo),
      animation(other.animation),
      idle(other.idle),
      sendPlane(other.sendPlane),
      arrivePlane(other.arrivePlane),
      timerPlates(other.timerPlates) {}

bool PlaneEntityBehaviour::PlaneActive() {
    const PlaneState plane = CurrentPlane();
    if (!plane) return false;
    const korv::Timestamp end = plane.module->endTime;
    // Away only between the end and the return: with an end at 1000 and a timeout of 300, the
    // plane is present before 1000, absent from then until 1300 and present again afterwards. A
    // null end means no order yet and counts as absent.
    return !end.IsNull() && (!end.Passed() || plane.finishTime().Passed());
}

void PlaneEntityBehaviour::OnCreated() {
    EntityBehaviour::OnCreated();
    refreshTimer_ = std::make_unique<Timer>(Action([this] { Refresh(); }));
    // Each tick runs UpdateTimer, which arms the next tick through ScheduleTimer, so the countdown
    // keeps itself going.
    animatedTimer_ = std::make_unique<Timer>(Action([this] { UpdateTimer(false); }));
}

void PlaneEntityBehaviour::OnAttach(GameScene& scene) {
    EntityBehaviour::OnAttach(scene);
    if (EntityController* entity = controller()) {
        // These two only request state updates; the model and the plates follow the plane module
        // through moduleSubscription_.
        entity->UpdateStateOnChange<modules::Plane>();
        entity->UpdateStateOnChange<Inventory>();
    }
}

void PlaneEntityBehaviour::OnSpawn() {
    EntityBehaviour::OnSpawn();
    // The initial pass sets the model directly and stores the presence, so later refreshes have a
    // value to compare with and play a travel clip only on a real change.
    UpdatePlane(true);
    UpdateTimer(false);
    moduleSubscription_ = modules::Plane::Changed([this] { Refresh(); });
    if (const PlaneState plane = CurrentPlane(); plane && refreshTimer_) refreshTimer_->Schedule(plane.finishTime());
}

void PlaneEntityBehaviour::OnDespawn() {
    EntityBehaviour::OnDespawn();
    moduleSubscription_ = korv::Subscription();
    if (refreshTimer_) refreshTimer_->Unschedule();
}

void PlaneEntityBehaviour::Refresh() {
    UpdatePlane(false);
    UpdateTimer(false);
    ScheduleRefresh();
    if (EntityController* entity = controller()) entity->UpdateState();
}

void PlaneEntityBehaviour::ScheduleRefresh() {
    const PlaneState plane = CurrentPlane();
    if (plane && refreshTimer_) refreshTimer_->Reschedule(plane.finishTime());
}

void PlaneEntityBehaviour::PlayClip(const SimpleAnimation::ClipPtr& clip) {
    SimpleAnimation* player = animation.Get();
    if (player == nullptr) return;
    player->SetClip(clip);
    (void)player->Play();
}

void PlaneEntityBehaviour::UpdatePlane(bool isInit) {
    const bool active = PlaneActive();
    engine::core::SceneObject* model = planeObject.Get();
    if (isInit) {
        // On leaving, the model is not hidden here but in OnPlaneAnimationFinish; hiding it at
        // once would cut off the send clip.
        if (model != nullptr) model->SetActive(active);
        PlayClip(idle);
    } else if (active != isPlainActive_) {
        if (active) {
            if (model != nullptr) model->SetActive(true);
            PlayClip(arrivePlane);
        } else {
            // The attractors let go of the plane before it starts to leave.
            changed_.Invoke(false);
            PlayClip(sendPlane);
        }
    }
    // Stored after the comparison above; stored earlier, the old and new presence would be equal
    // and neither travel clip would start.
    isPlainActive_ = active;
    if (!active) return;
    const PlaneState plane = CurrentPlane();
    const std::int32_t completed = plane && plane.module->slots ? plane.module->CompletedSlots() : 0;
    for (std::size_t i = 0; i < cargo.size(); ++i) {
        // Boxes fill from the front: with 2 completed slots, boxes 0 and 1 are shown and the rest
        // hidden. While the plane is away the early return leaves them as they were.
        if (engine::core::SceneObject* box = cargo[i].Get()) box->SetActive(static_cast<std::int32_t>(i) < completed);
    }
}

void PlaneEntityBehaviour::OnPlaneAnimationFinish() {
    if (engine::core::SceneObject* model = planeObject.Get()) model->SetActive(isPlainActive_);
    // After the send clip the work ends with the hidden model; attractors hear Changed(true) only
    // once the arrive clip is over.
    if (!isPlainActive_) return;
    PlayClip(idle);
    changed_.Invoke(true);
}

void PlaneEntityBehaviour::UpdateTimer(bool) {
    const PlaneState plane = CurrentPlane();
    if (!plane) return;
    korv::Timestamp target;
    if (PlaneActive()) {
        if (plane.module->CanStart()) {
            // The order's length is a fixed value, so a tick left from an earlier countdown is
            // cancelled.
            if (animatedTimer_) animatedTimer_->Unschedule();
            SetTime(plane.data->activeDuration);
            return;
        }
        target = plane.module->endTime;
    } else {
        target = plane.finishTime();
    }
    SetTime(target - korv::Timestamp::Now());
    ScheduleTimer(target);
}

void PlaneEntityBehaviour::ScheduleTimer(korv::Timestamp endTime) {
    // Read once, so that the step and the moment it is added to count from the same instant. A
    // step of 0 or less arms nothing.
    const korv::Timestamp now = korv::Timestamp::Now();
    const int step = korv::localization::DurationFormat::Short().GetNextChange(endTime - now);
    if (step > 0 && animatedTimer_) animatedTimer_->Schedule(now + korv::Duration(step));
}

void PlaneEntityBehaviour::SetTime(korv::Duration duration) {
    // Before the first order the time left counts from time zero and is far below 0; the plates
    // show 0 rather than digits of a negative number.
    const std::int32_t d = std::max(duration.value, 0);
    std::array<std::int32_t, 4> digits{};
    // From one hour on the plates read HH:MM, so 45296 s (12:34:56) gives 1, 2, 3, 4 and the
    // seconds are dropped. Below that they read MM:SS: 754 s gives 1, 2, 3, 4 as well.
    if (d >= 3600) {
        digits = {d / 36000, (d / 3600) % 10, (d % 3600) / 600, ((d % 3600) / 60) % 10};
    } else {
        const std::int32_t s = d % 3600;
        digits = {s / 600, (s / 60) % 10, (s % 60) / 10, (s % 60) % 10};
    }
    for (std::size_t i = 0; i < timerPlates.size() && i < digits.size(); ++i) {
        if (PlaneTimerPlate* plate = timerPlates[i].Get()) plate->SetTime(digits[i]);
    }
}

// This single override answers for both the tap and the overhead handler interfaces.
bool PlaneEntityBehaviour::ShouldHandle() const {
    const std::shared_ptr<configs::PlaneData> data = configs::PlaneData::Instance();
    return data != nullptr && korv::Profile::current() != nullptr && data->requirement().met();
}

void PlaneEntityBehaviour::UpdateOverheadUi(WorldUIHolder& ui) {
    ui.ClearContent();
    const PlaneState plane = CurrentPlane();
    if (!plane) return;
    if (plane.module->endTime.Passed() && !plane.finishTime().Passed()) return;
    // Waiting rewards take precedence: even when the gift icon is not available, the exclamation
    // view is not shown in their place.
    if (plane.module->HasUnreceivedReward()) {
        const GlobalContent* content = GlobalContent::Loaded();
        const engine::render::Sprite* gift = content != nullptr ? content->giftIcon.get() : nullptr;
        if (gift != nullptr) (void)ui.SetIcons(std::vector<const engine::render::Sprite*>{gift}, IconTooltipSkin::DefaultBlack);
    } else if (plane.module->CanCompleteOrder()) {
        home_detail::ShowExclamationView(ui);
    }
}

void PlaneEntityBehaviour::Tap(engine::ui::PointerData* pointer) {
    EntityBehaviour::Tap(pointer);
    AwaitableExtensions::Eat(TapFlow());
}

korv::Task<void> PlaneEntityBehaviour::TapFlow() {
    // The entity may be gone by the time a request completes, so the flow checks this reference
    // before it opens the screen.
    const engine::core::ObjectRef<PlaneEntityBehaviour> self(this);
    {
        // The inner scope releases the lock before the screen opens, and also when a request
        // throws.
        home_detail::FlowLocks locks;
        locks.screen = ScreenController::LockScreen();
        if (const PlaneState plane = CurrentPlane(); plane && plane.module->HasUnreceivedReward()) {
            (void)co_await home_detail::CollectRewards(*this, std::make_shared<modules::Plane::CollectReward>());
        }
        // The state is read again because collecting the rewards may have changed the module.
        if (const PlaneState plane = CurrentPlane(); plane && plane.module->CanStart()) {
            auto start = std::make_shared<modules::Plane::Start>();
            start->cash = 0;
            co_await *start;
        }
    }
    if (self.Get() == nullptr) co_return;
    WorldObjectServices::Current().showPlaneScreen();
}

}  // namespace tamrows::client
