#pragma once

#include <memory>

#include <boost/describe/class.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_fade.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/production/detail/entity_focus.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/item_stack_views.h"
#include "client/widgets/tooltips/entity_tooltip.h"
#include "client/world_objects/decor/decor_object_services.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The plain resources-needed screen: the stacks a world object asks for, its name, the step and
// production time, and the confirm button, which covers what is missing (buying it when the player
// agrees) and closes with true. Refreshes on inventory changes while active. On opening the camera
// glides to the object (size 4, the object at (0.3, -0.2) of the view) with the overlay's hole over
// it; without an object neither happens. Main thread.
class NeedResourcesScreen : public UIScreen<bool>, public IDataView<std::shared_ptr<NeedResourcesData>> {
public:
    std::shared_ptr<NeedResourcesData> data;
    SimpleList<ItemStackViewWithTooltip> resourceList;
    engine::core::ObjectRef<ScreenFade> fade;
    engine::core::ObjectRef<engine::core::SceneObject> buildButton;
    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<LText> stepText;
    engine::core::ObjectRef<LText> buildText;
    engine::core::ObjectRef<LText> durationText;
    engine::core::ObjectRef<engine::core::SceneObject> durationWidget;

    static GUIPromise<NeedResourcesScreen> Show(std::shared_ptr<NeedResourcesData> data);

    void SetData(std::shared_ptr<NeedResourcesData> value) override;
    void Refresh() override;
    korv::Task<void> OnOpen() override;
    void Close() override;
    // The confirm button: covers the stacks, then marks the data purchased and closes with true;
    // stays open when they are not covered.
    void DoBuildClick();
    korv::Task<void> BuildFlow();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(NeedResourcesScreen, (),
                         (resourceList, fade, buildButton, header, stepText, buildText, durationText, durationWidget), (), ())

private:
    production_detail::EntityFocus focus_;
    ButtonClickListener buildClick_;
};

// The resources-needed tooltip over a world object: the same record as the screen, shown in the
// object's world-UI container (one tooltip per object, a second Show re-binds it). Confirming
// covers the stacks, marks the data purchased and closes the tooltip. Main thread.
class NeedResourcesTooltip : public EntityTooltip<void> {
public:
    std::shared_ptr<NeedResourcesData> data;
    SimpleList<ItemStackView> resourceList;
    engine::core::ObjectRef<engine::core::SceneObject> buildButton;
    engine::core::ObjectRef<LText> stepText;
    engine::core::ObjectRef<LText> buildText;
    engine::core::ObjectRef<LText> durationText;
    engine::core::ObjectRef<engine::core::SceneObject> durationWidget;

    // An empty promise when the data has no entity.
    static GUIPromise<NeedResourcesTooltip> Show(std::shared_ptr<NeedResourcesData> data);

    void SetData(std::shared_ptr<NeedResourcesData> value);
    void BuildClick();
    korv::Task<void> BuildFlow();

    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(NeedResourcesTooltip, (), (resourceList, buildButton, stepText, buildText, durationText, durationWidget),
                         (), ())

private:
    ButtonClickListener buildClick_;
};

// Registers the resources-needed screen's and tooltip's component types and invokables.
void RegisterNeedResourcesScreenTypes(engine::content::ContentTypes& types);
// Fills the decorations' resources-needed screen slot with this screen and the world objects'
// resources-needed tooltip slot with this tooltip; each yields whether the player confirmed.
void InstallNeedResourcesServices();

}  // namespace tamrows::client
