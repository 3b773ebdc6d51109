/*
 * Shows a location's state on the map and turns a tap into a move or a tooltip. SetData works in a
 * fixed order: it stores the node, derives IsCompleted and then isLocked, and sets marks and
 * timers from them. Tap later branches on these two flags, so it acts on the state of the last
 * SetData. The icon class follows similar steps for the time-limited strip, but its tap selects a
 * location through MapScreen. Expiring countdowns lead to TimerRunOut, which closes the screen.
 */
#include "client/features/expeditions/map/location_views.h"

#include <utility>

#include "client/features/expeditions/map/detail/location_state.h"
#include "client/features/expeditions/runtime/expedition_system.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/core/show_part.h"
#include "client/visuals/content/global_content_extensions.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"

namespace tamrows::client::world_map {


// Built on the first call, then the same object for each caller; ShowLockMark fills and empties
// it.
LocalStorageSet<std::shared_ptr<configs::SceneData>>& LocationView::formerlyLockedScenes() {
    static LocalStorageSet<std::shared_ptr<configs::SceneData>> scenes;
    return scenes;
}

korv::localization::StaticKeyClass LocationView::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "LocationView";
    type.fields = {StaticKeyField::Key("LocationGenericLocked", LocationGenericLocked),
                   StaticKeyField::Key("LocationGenericCompleted", LocationGenericCompleted),
                   StaticKeyField::Key("TimeBeforeTooltip", TimeBeforeTooltip), StaticKeyField::Key("TimeBefore", TimeBefore),
                   StaticKeyField::Key("Home", Home)};
    return type;
}

// OnMoveToScene is the one field not copied, so a copy starts without the original's listeners. A
// new field has to be added to this list by hand, or copies get its default value.
LocationView::LocationView(const LocationView& other)
    : BoundView<MapScreen>(other), access(other.access), npeExpedition(other.npeExpedition), startup(other.startup),
      frame(other.frame), locationName(other.locationName), prerequisite(other.prerequisite), locationIcon(other.locationIcon),
      locked(other.locked), competed(other.competed), selected(other.selected), timerGroup(other.timerGroup),
      timeBeforeText(other.timeBeforeText), timer(other.timer), isTempLocation(other.isTempLocation),
      tapReactionGraphic(other.tapReactionGraphic), highlight(other.highlight), activeNamePlate(other.activeNamePlate),
      inactiveNamePlate(other.inactiveNamePlate), IsCompleted(other.IsCompleted), isLocked(other.isLocked) {}

configs::ISceneAccessToken* LocationView::accessToken() const {
    return dynamic_cast<configs::ISceneAccessToken*>(accessNode().get());
}

void LocationView::OnEnabled() {
    BoundView<MapScreen>::OnEnabled();
    // The experience's expedition replaces access only while currentNpe is set; otherwise access
    // stays as it was.
    if (npeExpedition != NpeExpedition::None) {
        const modules::Scenes* scenes = detail::CurrentScenes();
        if (scenes != nullptr && scenes->currentNpe != nullptr) {
            const auto& first = scenes->currentNpe->firstExpeditions;
            // The enum counts from 1 and the list from 0: First reads index 0, Second index 1.
            // With only one expedition in the list, Second is out of range, access becomes null
            // and the view shows the home location.
            const auto at = static_cast<std::size_t>(npeExpedition) - 1;
            access = ConfigComponentRef(at < first.size() ? std::static_pointer_cast<configs::GameItemComponent>(first[at]) : nullptr);
        }
    }
    SetData(accessNode(), startup);
}

// A token that is not also a GameItemComponent casts to null and is shown as the home location.
void LocationView::SetData(MapLocationEntry data) {
    SetData(std::dynamic_pointer_cast<configs::GameItemComponent>(data.token), std::move(data.startup));
}

void LocationView::RefreshData() { SetData(accessNode(), startup); }

void LocationView::SetData(std::shared_ptr<configs::GameItemComponent> node, std::shared_ptr<configs::GameEventStartup> startupData) {
    // 1.
    ShowPart(selected, false);
    // Undoes an earlier refresh that hid the name in favour of the close timer.
    if (LText* name = locationName.Get()) name->Owner().SetActive(true);
    if (engine::core::SceneObject* f = frame.Get()) f->localRotation = engine::math::Quaternion::Identity();
    // The authored reference keeps its text id while it names this node (a node not loaded yet too).
    if (node != access.Get()) access = ConfigComponentRef(node);
    // Read only after access is updated, since accessToken() resolves through it; taken earlier,
    // it would give the previous location's token.
    configs::ISceneAccessToken* token = accessToken();
    // 2. The home location.
    if (node == nullptr) {
        const WorldController* world = WorldController::Instance();
        ShowPart(selected, world != nullptr && world->atHome());
        return;
    }
    // 3.
    startup = std::move(startupData);
    if (token != nullptr) {
        if (engine::ui::SpriteImage* icon = locationIcon.Get()) GlobalContentExtensions::SetIcon(*icon, token->icon());
    }
    if (LText* name = locationName.Get()) name->SetText(detail::SceneCaption(token));
    // 4.–6.
    const configs::ExpeditionState state = detail::StateOf(token);
    // Relies on the order of ExpeditionState. A state past Active counts as completed on a chapter
    // picture, but a time-limited page in that state is neither completed nor locked, so a tap on
    // it still asks for the move.
    IsCompleted = state > configs::ExpeditionState::Active && !isTempLocation;
    // Has to come before isLocked is derived: a location of this kind whose state is below Active
    // is then shown as done instead of locked.
    if (npeExpedition != NpeExpedition::None && detail::IsNpeOnlyOutsideNpe(node.get())) IsCompleted = true;
    isLocked = state < configs::ExpeditionState::Active && !IsCompleted;
    // 7.
    if (engine::ui::SpriteImage* icon = locationIcon.Get()) icon->color = isLocked && isTempLocation ? InactiveColor : engine::math::Color{1, 1, 1, 1};
    if (isTempLocation) {
        ShowPart(highlight, !isLocked);
        ShowPart(activeNamePlate, !isLocked);
        ShowPart(inactiveNamePlate, isLocked);
    }
    // 8.–9.
    detail::ShowLockMark(locked, isLocked, token != nullptr ? token->scene() : nullptr);
    ShowPart(competed, IsCompleted && !isTempLocation);
    // 10.
    detail::ShowPrerequisite(prerequisite, isLocked, startup.get());
    // 11.–12.
    const engine::core::ObjectRef<LocationView> self(this);
    // The callback holds an ObjectRef rather than this, because the countdown may run out after
    // the view is gone.
    const detail::TimersShown timers = detail::ShowTimers(
        {timerGroup.Get() != nullptr ? &timerGroup->Owner() : nullptr, timeBeforeText.Get(), timer.Get()}, token, startup.get(),
        [self] {
            if (LocationView* view = self.Get()) view->TimerRunOut();
        },
        &korv::localization::DurationFormat::Long());
    // On a chapter picture the close countdown takes the place of the name; a time-limited page
    // keeps both.
    if (timers.closeTimer && !isTempLocation) {
        if (LText* name = locationName.Get()) name->Owner().SetActive(false);
    }
    // 13.
    if (!timers.close.IsNull() && timers.close.Passed() && isTempLocation) {
        // Only a time-limited page hides itself, once its close or start-up time has passed, and
        // it then skips the you-are-here mark.
        Owner().SetActive(false);
        return;
    }
    const WorldController* world = WorldController::Instance();
    const GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    // Scenes are matched by identity, so the mark appears only where the current scene's data
    // object is the token's own. The null check keeps two absent scenes from counting as a match.
    if (scene != nullptr && token != nullptr && scene->attachedSceneData.Get() != nullptr &&
        scene->attachedSceneData.Get() == token->scene()) {
        ShowPart(selected, true);
    }
}

// A countdown can end when the screen is no longer open, so a screen in state None is left alone.
void LocationView::TimerRunOut() {
    if (auto* screen = FindInParents<UIScreen<>>(true); screen != nullptr && screen->state() != UIScreen<>::State::None) screen->Close();
}

void LocationView::OnPointerClick(engine::ui::PointerData&) { AwaitableExtensions::Eat(Tap()); }

void LocationView::OnPointerDown(engine::ui::PointerData&) { TouchReactionButton::Fade(tapReactionGraphic.Get(), true); }

void LocationView::OnPointerUp(engine::ui::PointerData&) { TouchReactionButton::Fade(tapReactionGraphic.Get(), false); }

korv::Task<void> LocationView::Tap() {
    detail::ScreenLockHold lock;
    const engine::core::ObjectRef<LocationView> self(this);
    // These shared pointers keep the node and token alive for the event below, even if starting
    // the move destroys the view.
    std::shared_ptr<configs::GameItemComponent> node = accessNode();
    auto token = std::dynamic_pointer_cast<configs::ISceneAccessToken>(node);
    engine::ui::UiRect* anchor = Owner().Get<engine::ui::UiRect>();
    korv::localization::LStringPtr text;
    if (!isLocked) {
        // 1. Open, or done but still enterable: go.
        if (!IsCompleted || (token != nullptr && token->CanAccessScene())) {
            // Released before GoToScene, so the move does not run under this flow's own lock.
            lock.Release();
            MapScreen* map = owner();
            if (map == nullptr || token == nullptr) co_return;
            ActiveExpedition* closer = nullptr;
            // Only an expedition node can have a closer; for another kind of token both the move
            // and the event get null.
            if (const auto* location = dynamic_cast<const configs::ENodeSceneAccess*>(node.get())) {
                closer = detail::CloserOf(*location);
            }
            AwaitableExtensions::Eat(map->GoToScene(token, closer));
            // Starting the move may have removed the view, so it is looked up through self before
            // its event is raised. The move is not awaited, so listeners learn that it was asked
            // for, not that it finished.
            if (LocationView* view = self.Get(); view != nullptr && node != nullptr) view->OnMoveToScene.Invoke(*node, closer);
            co_return;
        }
        // 2. Done and closed for good.
        text = std::make_shared<korv::localization::Lkey<>>(LocationGenericCompleted);
    } else {
        // 3. Locked.
        text = detail::LockedText(startup.get(), node.get(), LocationGenericLocked);
    }
    // Waiting for the tooltip to close keeps the coroutine, and with it the screen lock, alive
    // until then.
    co_await TextTooltip::Show(text, anchor, nullptr, nullptr, TooltipPosition::Top).CloseTask();
}

// Reports what is visible, not the selection kept by the base class: it stays true while the hide
// animation plays, and is false without a selection view.
bool TimepressingLocationIconView::selected() const {
    const engine::core::SceneObject* view = selectionView.Get();
    return view != nullptr && view->ActiveSelf();
}

void TimepressingLocationIconView::SetSelected(bool value) {
    // The base is told first, because HideSelection asks it after the animation whether the icon
    // is still unselected.
    client::TimepressingLocationIconView::SetSelected(value);
    if (value) {
        ShowPart(selectionView, true);
        (void)showAnimation.Play();
        return;
    }
    AwaitableExtensions::Eat(HideSelection());
}

korv::Task<void> TimepressingLocationIconView::HideSelection() {
    // The icon may be destroyed during the await, so only self is used after it.
    const engine::core::ObjectRef<TimepressingLocationIconView> self(this);
    co_await hideAnimation.Play();
    TimepressingLocationIconView* icon = self.Get();
    // A selection given back while the hide played keeps the view.
    if (icon != nullptr && !icon->client::TimepressingLocationIconView::selected()) ShowPart(icon->selectionView, false);
}

void TimepressingLocationIconView::SetActive(bool value) { Owner().SetActive(value); }

void TimepressingLocationIconView::TimerRunOut() {
    if (MapScreen* map = FindInParents<MapScreen>(true); map != nullptr && map->state() != UIScreen<>::State::None) map->Close();
}

void TimepressingLocationIconView::SetData(MapLocationEntry data) {
    // Passed on without std::move, because the token and start-up are read from data below.
    client::TimepressingLocationIconView::SetData(data);
    configs::ISceneAccessToken* token = data.token.get();
    // As a location view's steps 3 and 6 to 13, without completion and the you-are-here mark.
    if (token != nullptr) {
        if (engine::ui::SpriteImage* icon = locationIcon.Get()) GlobalContentExtensions::SetIcon(*icon, token->icon());
    }
    const configs::ExpeditionState state = detail::StateOf(token);
    // A missing token counts as locked whatever StateOf gives; Active and later states count as
    // unlocked.
    isLocked = token == nullptr || state < configs::ExpeditionState::Active;
    if (engine::ui::SpriteImage* icon = locationIcon.Get()) icon->color = isLocked ? LocationView::InactiveColor : engine::math::Color{1, 1, 1, 1};
    detail::ShowLockMark(locked, isLocked, token != nullptr ? token->scene() : nullptr);
    detail::ShowPrerequisite(prerequisite, isLocked, data.startup.get());
    const engine::core::ObjectRef<TimepressingLocationIconView> self(this);
    // Only the close time of the result is used here; closeTimer matters to LocationView, which
    // hides its name for it.
    const detail::TimersShown timers = detail::ShowTimers(
        {timerGroup.Get(), toStartGroup.Get(), timer.Get()}, token, data.startup.get(),
        [self] {
            if (TimepressingLocationIconView* icon = self.Get()) icon->TimerRunOut();
        },
        nullptr);
    // The null check comes first so that an icon without a time limit is not hidden.
    if (!timers.close.IsNull() && timers.close.Passed()) SetActive(false);
}

void TimepressingLocationIconView::OnPointerClick(engine::ui::PointerData&) {
    // Because selected() follows the selection view, a tap is also ignored while that view is
    // still playing its hide animation.
    if (selected()) return;
    if (MapScreen* map = FindInParents<MapScreen>(true)) map->UserSelect(*this);
}

void TimepressingLocationIconView::OnPointerDown(engine::ui::PointerData&) { TouchReactionButton::Fade(tapReactionGraphic.Get(), true); }

void TimepressingLocationIconView::OnPointerUp(engine::ui::PointerData&) { TouchReactionButton::Fade(tapReactionGraphic.Get(), false); }

}  // namespace tamrows::client::world_map
