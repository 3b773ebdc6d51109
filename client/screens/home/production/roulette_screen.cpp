/*
 * Plays a roll on a roulette object, from the press of the go button to the payout. Show picks the
 * scene of the object's skin and hands the object to SetData, which lays its values out on the
 * sectors. RollFlow then checks the price, sends the request, turns the health lost into a sector
 * and spins the wheel there. Health is read before the request and again after the answer, because
 * their difference is the result shown. The screen or the object may go away during a wait, so the
 * flow looks them up again through references before it goes on.
 */
#include "client/screens/home/production/roulette_screen.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "client/gui/core/simple_tween.h"
#include "client/kernel/reward_spawn_plan.h"
#include "client/kernel/shortage_screens.h"
#include "client/kernel/source_tag.h"
#include "client/kernel/user_global.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/reward_icons.h"
#include "client/scene/scene_utils.h"
#include "client/screens/home/production/detail/production_flow.h"
#include "client/visuals/content/global_content.h"
#include "client/widgets/one_purchase.h"
#include "client/widgets/tooltips/item_stack_tooltip.h"
#include "engine/math/global_random.h"
#include "engine/math/quaternion.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/guid.h"
#include "shared/profile/asset_reference.h"

namespace tamrows::client {

using configs::ItemStack;

void RouletteItem::SetData(std::int32_t value) {
    if (LText* label = text.Get()) label->SetText(korv::localization::LString::FromText(std::to_string(value)));
}

// With values {1, 2, 3, 5, 10} a loss of 3 gives index 2. If that roll exhausted the roulette, the
// exact search is skipped and 3, 5 and 10 are equal candidates, so the wheel may stop at more
// points than were left. A loss of 12 finds no candidate and gives 0.
std::int32_t RouletteScreen::ChooseSector(const std::vector<std::int32_t>& values, std::int32_t loss, bool exhausted) {
    if (!exhausted) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] == loss) return static_cast<std::int32_t>(i);
        }
    }
    std::vector<std::int32_t> candidates;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] >= loss) candidates.push_back(static_cast<std::int32_t>(i));
    }
    if (candidates.empty()) return 0;
    const auto pick = static_cast<std::size_t>(engine::math::GlobalRandom::Value() * static_cast<float>(candidates.size()));
    // With three candidates a random value of 0.5 gives index 1; a value of exactly 1 would give
    // 3, one past the end, hence the clamp.
    return candidates[std::min(pick, candidates.size() - 1)];
}

float RouletteScreen::TargetAngle(std::int32_t sector, float current) {
    // For sector 1 and a wheel at 300 degrees this starts at 216, below the required 660, and
    // rises to 576 and then 936, so the wheel turns by 636 degrees.
    float target = static_cast<float>(sector + 2) * 72.0f;
    while (target < current + 360.0f) target += 360.0f;
    return target;
}

// A rotation keeps no whole turns: a wheel left at 936 degrees reads as 216 here.
float RouletteScreen::WheelAngle() const {
    const engine::core::SceneObject* wheel = rouletteValues.Get();
    return wheel != nullptr ? wheel->localRotation.ToEuler().z : 0.0f;
}

void RouletteScreen::PayOut(const Inventory::RewardsResponse* response, const IRouletteBehaviour& roulette) {
    // Without a wheel the rewards start from the screen's own object. The two payouts are
    // independent: a null response still lets the node pay.
    const engine::core::SceneObject& from = rouletteValues.Get() != nullptr ? *rouletteValues.Get() : Owner();
    if (response != nullptr) RewardIcons::SpawnRewards(*response, from, RewardSpawnAnimation::Drop);
    if (const std::shared_ptr<configs::ExpeditionNode> node = roulette.node()) {
        RewardSpawnPlan plan;
        RewardSpawner::SpawnRewards(*node, SceneUtils::GetScreenPos(from), 1, RewardSpawnAnimation::Drop, plan);
        (void)RewardIcons::Show(plan);
    }
}

void RouletteScreen::OnCreated() {
    EntityScreen<EntityBehaviour>::OnCreated();
    const engine::core::ObjectRef<RouletteScreen> self(this);
    goClick_.Listen(goButton, [self] {
        if (RouletteScreen* screen = self.Get()) screen->RouletteRoll();
    });
}

GUIPromise<RouletteScreen> RouletteScreen::Show(IRouletteBehaviour& data) {
    std::shared_ptr<const AssetReference<>> skin;
    if (const std::shared_ptr<GlobalContent> content = GlobalContent::Instance()) {
        const std::string scene = content->skins.GetRouletteSkin(static_cast<int>(data.skin()));
        if (!scene.empty()) skin = std::make_shared<AssetReferenceScene>(korv::Guid::Parse(scene));
    }
    // The setup callback holds the entity by reference and casts back to the interface when it
    // runs; if the entity is gone by then, SetData is not called.
    engine::core::ObjectRef<EntityBehaviour> kept(&data.entity());
    return UIScreen<>::ShowRaw<RouletteScreen>(
        [kept](RouletteScreen& screen) {
            if (auto* roulette = dynamic_cast<IRouletteBehaviour*>(kept.Get())) screen.SetData(*roulette);
        },
        std::move(skin));
}

void RouletteScreen::SetData(IRouletteBehaviour& data) {
    // Stored before the base call, so that behaviour() already finds the new object should the
    // base's SetData lead to Refresh.
    rouletteEntity_ = &data.entity();
    EntityScreen<EntityBehaviour>::SetData(data.entity());
    scoreVariants_ = data.scoreVariants();
    engine::core::SceneObject* wheel = rouletteValues.Get();
    if (wheel == nullptr) return;
    // One sector view per value, in order; views beyond the values hidden.
    std::size_t next = 0;
    for (engine::core::SceneObject* child : wheel->Children()) {
        RouletteItem* item = child->Get<RouletteItem>();
        // A child without a RouletteItem, such as decoration, stays as it is and uses up no value.
        if (item == nullptr) continue;
        const bool used = next < scoreVariants_.size();
        child->SetActive(used);
        if (used) item->SetData(scoreVariants_[next]);
        ++next;
    }
}

// Null once the entity is gone or when it is no roulette, so callers test the result before use.
IRouletteBehaviour* RouletteScreen::behaviour() const { return dynamic_cast<IRouletteBehaviour*>(rouletteEntity_.Get()); }

float RouletteScreen::zoom() const {
    const IRouletteBehaviour* roulette = behaviour();
    // A roulette zoom of 0 counts as unset and falls back to the base screen's camera size.
    return roulette != nullptr && roulette->zoom() != 0 ? roulette->zoom() : EntityScreen<EntityBehaviour>::zoom();
}

void RouletteScreen::Refresh() {
    EntityScreen<EntityBehaviour>::Refresh();
    IRouletteBehaviour* roulette = behaviour();
    if (roulette == nullptr) return;
    if (ItemStackView* view = cost.Get()) view->SetData(roulette->cost());
    healthBar.SetProgress(static_cast<float>(roulette->health()), static_cast<float>(roulette->total()), this, nullptr, 3);
}

void RouletteScreen::RouletteRoll() { RunLogged(RollFlow()); }

korv::Task<void> RouletteScreen::RollFlow() {
    IRouletteBehaviour* roulette = behaviour();
    if (roulette == nullptr) co_return;
    const ItemStack price = roulette->cost();
    if (!UserGlobal::Enough(price, false)) {
        if (price.type == configs::StackType::Energy) {
            // Static, because the awaited call is given its address and the coroutine is suspended
            // meanwhile.
            static const SourceTag source("RouletteScreen", korv::ItemId::None, 0);
            co_await UserGlobal::Screens().showEnergyBank(price.energyType(), &source);
        } else {
            engine::core::SceneObject* button = goButton.Get();
            ItemStackTooltip::Show(price, button != nullptr ? button->Get<engine::ui::UiRect>() : nullptr, ItemStackSemantics::Requirement);
        }
        // A short price ends the flow before the lock and the request; after a visit to the energy
        // bank the player has to press again.
        co_return;
    }
    const engine::core::ObjectRef<RouletteScreen> self(this);
    if (SimpleAnimation* animation = activateAnimation.Get()) {
        animation->Owner().SetActive(true);
        animation->Play();
    }
    if (!photoSound.empty()) AudioUtils::PlayUi(AudioClipByGuid(photoSound));
    // Held until the coroutine ends, on early returns too, unless Release is called first. Taking
    // it after the price check keeps the energy bank outside the lock.
    production_detail::ScreenLockHold lock;
    // Must be read before Roll: a drop from 20 to 15 is what makes the loss 5 below.
    const std::int32_t before = roulette->health();
    const std::shared_ptr<korv::RequestBase<Inventory::RewardsResponse>> request = roulette->Roll();
    if (request == nullptr) co_return;
    const std::shared_ptr<Inventory::RewardsResponse> response = co_await *request;
    // Raw pointers from before the wait may be stale, so both the screen and its roulette are
    // fetched afresh.
    RouletteScreen* screen = self.Get();
    IRouletteBehaviour* still = screen != nullptr ? screen->behaviour() : nullptr;
    if (still == nullptr) co_return;
    const std::int32_t after = still->health();
    const std::int32_t sector = ChooseSector(screen->scoreVariants_, before - after, after < 1);

    if (engine::ui::SpriteImage* pointer = screen->selector.Get()) SimpleTween::TweenAlpha(*pointer, 0);
    if (engine::core::SceneObject* wheel = screen->rouletteValues.Get()) {
        const float target = TargetAngle(sector, screen->WheelAngle());
        engine::core::SceneObject* pointerObject = screen->selector ? &screen->selector->Owner() : nullptr;
        // The pointer's rotation is saved here and set again at each step of the turn, so a
        // pointer that hangs below the wheel does not spin with it.
        const engine::math::Quaternion pointerRotation =
            pointerObject != nullptr ? pointerObject->Rotation() : engine::math::Quaternion::Identity();
        const engine::core::ObjectRef<engine::core::SceneObject> wheelRef(wheel);
        const engine::core::ObjectRef<engine::core::SceneObject> pointerRef(pointerObject);
        // Holds the unwrapped angle between steps, since reading it back from the wheel would lose
        // the whole turns. Each step keeps a share of the distance left: from 300 towards 936, a
        // keep of 0.5 gives 618 and another gives 777, while 0 lands on the target.
        auto angle = std::make_shared<float>(screen->WheelAngle());
        // The turn is built in a local before the co_await: g++ 12 ends the lifetime of a
        // temporary argument of an awaited call wrongly, which released the angle the stored
        // tween still reads.
        std::function<void(float)> turn = [wheelRef, pointerRef, pointerRotation, angle, target](float keep) {
            *angle = target + (*angle - target) * keep;
            if (engine::core::SceneObject* w = wheelRef.Get()) w->localRotation = engine::math::Quaternion::FromEuler(0, 0, *angle);
            if (engine::core::SceneObject* p = pointerRef.Get()) p->SetRotation(pointerRotation);
        };
        co_await SimpleTween::Tween(*screen, std::move(turn), 1.0f, 0, true);
    }
    screen = self.Get();
    if (screen == nullptr) co_return;
    if (engine::ui::SpriteImage* pointer = screen->selector.Get()) SimpleTween::TweenAlpha(*pointer, 1);
    still = screen->behaviour();
    // PayOut runs just for a roll that leaves no health; other rolls end in Refresh, which shows
    // the new price and points.
    if (still != nullptr && still->health() < 1) {
        screen->PayOut(response.get(), *still);
        screen->healthBar.SetProgress(0, static_cast<float>(still->total()));
        // Input is free again during the closing pause, so the screen may already be gone when the
        // pause ends; hence the fresh lookup before Close.
        lock.Release();
        // A second of the GUI clock before the exhausted roulette's screen goes.
        co_await SimpleTween::Tween(*screen, [](float) {}, 1.0f, 0, true);
        if (RouletteScreen* alive = self.Get()) alive->Close();
        co_return;
    }
    screen->Refresh();
}

void RegisterRouletteScreenTypes(engine::content::ContentTypes& types) {
    types.Component<RouletteScreen>("RouletteScreen");
    types.Component<RouletteItem>("RouletteItem");
    types.Invokable<RouletteScreen>("RouletteRoll", &RouletteScreen::RouletteRoll);
}

}  // namespace tamrows::client
