/*
 * Drives one location entry of the map screen. SetData stores the entry's token and start-up,
 * derives the lock flag and paints the preview, name and go button to match. A tap, from the
 * button's listener or the pointer callback, ends in OnClick, which reads those stored fields to
 * choose between travelling and explaining the lock. The flag is not recomputed on a tap, so the
 * answer reflects the state at the last binding.
 */
#include "client/features/expeditions/screens/timepressing_location_map_view.h"

#include <utility>

#include "client/features/expeditions/map/detail/location_state.h"
#include "client/features/expeditions/map/location_views.h"
#include "client/features/expeditions/screens/map_timer_tooltip.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/text/ltime_left.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/ui/controls.h"
#include "shared/economy/global_keys.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/requirement.h"

namespace tamrows::client {

// The listener go_ is left out, so a copy starts with an unbound one and needs its own OnCreated
// to connect the button.
TimepressingLocationMapView::TimepressingLocationMapView(const TimepressingLocationMapView& other)
    : BoundView<MapScreen>(other), preview(other.preview), locationName(other.locationName), goButton(other.goButton),
      inactiveColor(other.inactiveColor), token(other.token), startup(other.startup), isLocked(other.isLocked) {}

void TimepressingLocationMapView::OnCreated() {
    BoundView<MapScreen>::OnCreated();
    go_.Listen(goButton, [this] { AwaitableExtensions::Eat(OnClick()); });
}

void TimepressingLocationMapView::SetData(MapLocationEntry data) {
    // 1.
    token = std::move(data.token);
    startup = std::move(data.startup);
    // The preview step below dereferences the token, so binding ends here without one.
    if (token == nullptr) return;
    // 2.
    isLocked = world_map::detail::StateOf(token.get()) < configs::ExpeditionState::Active;
    // 3.
    if (engine::ui::SpriteImage* image = preview.Get()) {
        BundlerImageUtils::SetSpriteAsync(*image, SpriteReference(token->mapPreview().assetGuid));
        // White leaves the sprite's own colours unchanged, which also undoes the tint when this
        // view showed a locked entry before.
        image->color = isLocked ? inactiveColor : engine::math::Color{1, 1, 1, 1};
    }
    // 4.
    if (LText* name = locationName.Get()) name->SetText(world_map::detail::SceneCaption(token.get()));
    // 5.
    if (engine::core::SceneObject* button = goButton.Get()) {
        if (auto* control = button->Get<engine::ui::Button>()) control->interactable = !isLocked;
        // While locked, the button's graphic stops taking hits as well; OnPointerClick leads to
        // the same OnClick, which explains the lock.
        if (auto* graphic = button->Get<engine::ui::UiGraphic>()) graphic->hitTarget = !isLocked;
    }
}

void TimepressingLocationMapView::Activate() {
    if (engine::ui::SpriteImage* image = preview.Get()) image->Owner().SetActive(true);
}

void TimepressingLocationMapView::Deactivate() {
    if (engine::ui::SpriteImage* image = preview.Get()) image->Owner().SetActive(false);
    // The tooltip is reached through the map screen, not held by this view, so hiding the preview
    // would not close it.
    if (MapTimerTooltip* tooltip = TimerTooltip(); tooltip != nullptr && tooltip->shown()) tooltip->Close();
}

// Looked up afresh on each call; null means that the map, its tooltip object or the component is
// absent, and callers then skip the tooltip.
MapTimerTooltip* TimepressingLocationMapView::TimerTooltip() {
    MapScreen* map = owner();
    engine::core::SceneObject* object = map != nullptr ? map->timerTooltip.Get() : nullptr;
    return object != nullptr ? object->Get<MapTimerTooltip>() : nullptr;
}

void TimepressingLocationMapView::OnPointerClick(engine::ui::PointerData&) { AwaitableExtensions::Eat(OnClick()); }

korv::Task<void> TimepressingLocationMapView::OnClick() {
    engine::core::SceneObject* button = goButton.Get();
    engine::ui::UiRect* anchor = button != nullptr ? button->Get<engine::ui::UiRect>() : nullptr;
    // 1. Open: go, under the screen lock.
    if (!isLocked) {
        if (token == nullptr) co_return;
        // Lives in the coroutine frame, so it spans the awaited move and ends with the block, also
        // when an exception leaves it.
        world_map::detail::ScreenLockHold lock;
        ActiveExpedition* closer = nullptr;
        if (const auto* location = dynamic_cast<const configs::ENodeSceneAccess*>(token.get())) closer = world_map::detail::CloserOf(*location);
        MapScreen* map = owner();
        if (map != nullptr) co_await map->GoToScene(token, closer);
        co_return;
    }
    // 2. Locked by a start-up: when it opens, or what it needs.
    if (startup != nullptr) {
        const Requirement requirement = startup->requirement();
        // The type is recognised by the address of its RequirementType object. Testing it before
        // met() gives a timestamp requirement the countdown whether or not it is met.
        if (&requirement.type() == &RequirementType::Timestamp) {
            if (MapTimerTooltip* tooltip = TimerTooltip()) tooltip->Show(std::make_shared<LTimeLeft>(requirement.timestamp()));
            co_return;
        }
        // The requirement is met but the location is still locked: a chain start-up with a
        // non-zero teaser shows that time, and otherwise the tap shows nothing.
        if (requirement.met()) {
            const auto* chain = dynamic_cast<const configs::ChainGameEventStartup*>(startup.get());
            if (chain != nullptr && chain->timeLeftTeaser() != korv::Duration::Zero) {
                if (MapTimerTooltip* tooltip = TimerTooltip()) tooltip->Show(std::make_shared<LTimeLeft>(chain->timeLeftTeaser()));
            }
            co_return;
        }
        co_await TextTooltip::Show(requirement.ToLString(), anchor, nullptr, std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Required),
                                   TooltipPosition::Top)
            .CloseTask();
        co_return;
    }
    // 3. Locked without a start-up.
    const auto* node = dynamic_cast<const configs::GameItemComponent*>(token.get());
    co_await TextTooltip::Show(world_map::detail::LockedWithoutStartupText(node, world_map::LocationView::LocationGenericLocked), anchor,
                               nullptr, nullptr, TooltipPosition::Top)
        .CloseTask();
}

}  // namespace tamrows::client
