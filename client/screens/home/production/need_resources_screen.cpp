/*
 * Shows the stacks a world object asks for, either as a full screen or as a tooltip over the
 * object, and reports whether the player confirmed. Each view shares one NeedResourcesData record
 * with the code that opened it: the view fills its labels from the record, and a confirmed build
 * sets the record's purchased flag. A click goes from the button listener through RunLogged into a
 * BuildFlow coroutine, which waits for UserGlobal::EnsureEnough before it touches the view again.
 * The installed service lambdas open a view, wait for its close task and only then read the flag.
 */
#include "client/gui/core/show_part.h"
#include "client/screens/home/production/need_resources_screen.h"

#include <utility>

#include "client/kernel/user_global.h"
#include "client/screens/home/production/detail/production_flow.h"
#include "client/screens/home/production/entity_screen.h"
#include "client/widgets/one_purchase.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world/world_controller.h"
#include "client/world_objects/world_object_services.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_rect.h"
#include "shared/economy/inventory.h"
#include "shared/localization/duration_format.h"

namespace tamrows::client {

using production_detail::SetInteractable;

namespace {

// A reference that resolves to no label is skipped, so a layout may leave a label out.
void SetLabel(const engine::core::ObjectRef<LText>& label, std::string text) {
    if (LText* l = label.Get()) l->SetText(korv::localization::LString::FromText(std::move(text)));
}

// The duration group: shown when `shown`, with the duration in `format`.
void ShowDuration(const engine::core::ObjectRef<engine::core::SceneObject>& widget, const engine::core::ObjectRef<LText>& label,
                  korv::Duration duration, bool shown, const korv::localization::DurationFormat& format) {
    ShowPart(widget, shown);
    // A hidden group keeps its old text, which the next visible duration overwrites.
    if (shown) SetLabel(label, format.ToString(duration));
}

}  // namespace

// NeedResourcesScreen ------------------------------------------------------------------------------

void NeedResourcesScreen::OnCreated() {
    UIScreen<bool>::OnCreated();
    resourceList.InitOnCreate();
    RefreshOnChange<Inventory>();
    // The listener captures an ObjectRef instead of a bare this, so a click that arrives after the
    // screen is gone resolves to null and does nothing.
    const engine::core::ObjectRef<NeedResourcesScreen> self(this);
    buildClick_.Listen(buildButton, [self] {
        if (NeedResourcesScreen* screen = self.Get()) screen->DoBuildClick();
    });
}

GUIPromise<NeedResourcesScreen> NeedResourcesScreen::Show(std::shared_ptr<NeedResourcesData> data) {
    return UIScreen<>::ShowRaw<NeedResourcesScreen>(std::move(data));
}

void NeedResourcesScreen::SetData(std::shared_ptr<NeedResourcesData> value) {
    data = std::move(value);
    if (!data) return;
    SetLabel(buildText, data->buttonText);
    if (LText* label = header.Get()) {
        if (data->entity != nullptr) {
            label->SetText(data->entity->entityName());
        } else {
            // Clears the title, so a record without an entity does not keep the name set by an
            // earlier one.
            label->SetText(korv::localization::LString::FromText(std::string()));
        }
    }
    // Only a duration of exactly zero hides the group here; the tooltip's test hides a negative
    // one as well.
    ShowDuration(durationWidget, durationText, data->duration, data->duration != korv::Duration::Zero,
                 korv::localization::DurationFormat::ShortWithoutZeros());
    production_detail::ShowStepText(stepText.Get(), data->stepText);
}

// Sets the parts that follow the inventory, while SetData sets the texts that follow the record
// alone. Without data the list and the button stay as they were.
void NeedResourcesScreen::Refresh() {
    UIScreen<bool>::Refresh();
    if (!data) return;
    resourceList.SetData(data->list);
    // The button also stays usable when stacks are missing but can be bought, because BuildFlow
    // covers the gap through EnsureEnough.
    SetInteractable(buildButton, UserGlobal::EnoughOrPurchasable(data->list));
}

korv::Task<void> NeedResourcesScreen::OnOpen() {
    // Recorded before the focus starts moving the camera, so the stored level is the zoom from
    // before the screen opened.
    if (WorldController* world = WorldController::Instance()) world->cameraController.RecordZoomLevel();
    if (data && data->entity != nullptr) {
        EntityController& entity = *data->entity;
        focus_.Start(*this, fade.Get(), entity.centerInWorldSpace(), EntityScreenBase::EntityBox(entity), 4, {0.3f, -0.2f});
    }
    return UIScreen<bool>::OnOpen();
}

void NeedResourcesScreen::Close() {
    // Runs even when OnOpen found no entity and never started the focus, so Stop has to accept
    // that case.
    focus_.Stop();
    UIScreen<bool>::Close();
}

void NeedResourcesScreen::DoBuildClick() { RunLogged(BuildFlow()); }

korv::Task<void> NeedResourcesScreen::BuildFlow() {
    // SetData may replace the member during the wait. This copy keeps the record alive, and with
    // it the list whose address is passed to EnsureEnough.
    const std::shared_ptr<NeedResourcesData> held = data;
    if (!held) co_return;
    const engine::core::ObjectRef<NeedResourcesScreen> self(this);
    const bool enough = co_await UserGlobal::EnsureEnough(&held->list, held->source, true);
    if (!enough) co_return;
    // Set before closing, because the service lambda reads the flag once the close task ends. It
    // is set even if the screen itself is gone by now.
    held->purchased = true;
    if (NeedResourcesScreen* screen = self.Get()) screen->CloseWithResult(true);
}

// NeedResourcesTooltip -----------------------------------------------------------------------------

void NeedResourcesTooltip::OnCreated() {
    EntityTooltip<void>::OnCreated();
    resourceList.InitOnCreate();
    const engine::core::ObjectRef<NeedResourcesTooltip> self(this);
    buildClick_.Listen(buildButton, [self] {
        if (NeedResourcesTooltip* tooltip = self.Get()) tooltip->BuildClick();
    });
}

GUIPromise<NeedResourcesTooltip> NeedResourcesTooltip::Show(std::shared_ptr<NeedResourcesData> data) {
    if (!data || data->entity == nullptr) return {};
    WorldUIRoot* container = data->entity->ui().GetContainer(true);
    if (container == nullptr) return {};
    // The callback reaches the entity through this reference: if the entity is gone when it runs,
    // the tooltip is not bound to it, but the data is still set.
    engine::core::ObjectRef<EntityController> entity(data->entity);
    GUIPromise<NeedResourcesTooltip> promise = UIBlueprint<>::ShowRawOrUpdateExisting<NeedResourcesTooltip>(
        &container->Owner(), [entity, data](NeedResourcesTooltip& tooltip) {
            if (EntityController* owner = entity.Get()) tooltip.BindEntity(*owner);
            tooltip.SetData(data);
        });
    container->SetLoadTask(promise.ShowTaskUntyped());
    return promise;
}

void NeedResourcesTooltip::SetData(std::shared_ptr<NeedResourcesData> value) {
    data = std::move(value);
    if (!data) return;
    production_detail::ShowStepText(stepText.Get(), data->stepText);
    ShowDuration(durationWidget, durationText, data->duration, data->duration > korv::Duration::Zero,
                 korv::localization::DurationFormat::Short());
    resourceList.SetData(data->list);
    SetLabel(buildText, data->buttonText);
    SetInteractable(buildButton, UserGlobal::EnoughOrPurchasable(data->list));
    // The list, the texts and the duration group set above can all change the size of the tooltip,
    // so the layout is rebuilt at once, before the camera moves.
    if (auto* rect = Owner().Get<engine::ui::UiRect>()) engine::ui::Layout::ForceRebuild(*rect);
    MoveCamera();
}

void NeedResourcesTooltip::BuildClick() { RunLogged(BuildFlow()); }

korv::Task<void> NeedResourcesTooltip::BuildFlow() {
    // The record this confirmation is about: a later Show may re-bind the tooltip meanwhile.
    const std::shared_ptr<NeedResourcesData> held = data;
    if (!held) co_return;
    const engine::core::ObjectRef<NeedResourcesTooltip> self(this);
    const bool enough = co_await UserGlobal::EnsureEnough(&held->list, held->source, true);
    if (!enough) co_return;
    // Marks the held record and not the member, so the caller that opened this record gets its
    // answer even if the tooltip now shows another one.
    held->purchased = true;
    if (NeedResourcesTooltip* tooltip = self.Get()) tooltip->Close();
}

void InstallNeedResourcesServices() {
    DecorObjectServices::Current().needResourcesScreen = [](const NeedResourcesData& request) -> korv::Task<bool> {
        // The request is const, so the screen works on a shared copy. The purchased flag is set on
        // and read from that copy, and the caller's request stays unchanged.
        auto data = std::make_shared<NeedResourcesData>(request);
        const GUIPromise<NeedResourcesScreen> shown = NeedResourcesScreen::Show(data);
        co_await shown.CloseTask();
        co_return data->purchased;
    };
    WorldObjectServices::Current().showNeedResources = [](const std::vector<configs::ItemStack>& cost, const std::string& buttonText,
                                                          EntityController& entity) -> korv::Task<bool> {
        auto data = std::make_shared<NeedResourcesData>();
        data->list = cost;
        data->buttonText = buttonText;
        data->entity = &entity;
        const GUIPromise<NeedResourcesTooltip> shown = NeedResourcesTooltip::Show(data);
        co_await shown.CloseTask();
        // The tooltip has no result value of its own, so the flag in the shared record carries the
        // answer.
        co_return data->purchased;
    };
}

void RegisterNeedResourcesScreenTypes(engine::content::ContentTypes& types) {
    types.Component<NeedResourcesScreen>("NeedResourcesScreen");
    types.Component<NeedResourcesTooltip>("NeedResourcesTooltip");
    types.Invokable<NeedResourcesScreen>("DoBuildClick", &NeedResourcesScreen::DoBuildClick);
    types.Invokable<NeedResourcesTooltip>("BuildClick", &NeedResourcesTooltip::BuildClick);
}

}  // namespace tamrows::client
