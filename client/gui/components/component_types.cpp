/*
 * Ties the names that authored content uses to the GUI component classes behind them. One call
 * fills the given registry; no component is created and no state is kept here. Each string is the
 * lookup key and stands apart from the C++ name, so a class can be renamed while its string stays,
 * but changing a string cuts off the content that uses it.
 */
#include "client/gui/components/component_types.h"

#include "client/gui/components/custom_layouts.h"
#include "client/gui/components/dot_scrollbar.h"
#include "client/gui/components/fixed_element_lists.h"
#include "client/gui/components/multi_list_builder.h"
#include "client/gui/components/pointer_components.h"
#include "client/gui/components/scene_picture.h"
#include "client/gui/components/selected_tab.h"
#include "client/gui/components/swipe_list.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/tutorial_text.h"
#include "engine/content/field_reader.h"

namespace tamrows::client {

void RegisterGuiComponentTypes(engine::content::ContentTypes& types) {
    // Button is the engine's own class, registered here beside the client's components.
    types.Component<engine::ui::Button>("Button");
    types.Component<TouchReactionButton>("TouchReactionButton");
    types.Component<CloseScreenButton>("CloseScreenButton");
    types.Component<Tab>("Tab");
    types.Component<SelectedTab>("SelectedTab");
    types.Component<CheckButton>("CheckButton");
    types.Component<LongTapHandler>("LongTapHandler");
    types.Component<BeginDragHandler>("BeginDragHandler");
    types.Component<ClickHandler>("ClickHandler");
    types.Component<NonDrawingRaycastTarget>("NonDrawingRaycastTarget");
    types.Component<DropTarget>("DropTarget");
    types.Component<DraggableIcon>("DraggableIcon");
    types.Component<CustomGridLayout>("CustomGridLayout");
    types.Component<AnimatedLayoutGroup>("AnimatedLayoutGroup");
    types.Component<AnimatedLayoutElement>("AnimatedLayoutElement");
    types.Component<ContentSizeFitterWithLimits>("ContentSizeFitterWithLimits");
    types.Component<PreferredSize>("PreferredSize");
    types.Component<LayoutIgnore>("LayoutIgnore");
    types.Component<NotchExpander>("NotchExpander");
    types.Component<UIAnimations>("UIAnimations");
    types.Component<SimpleIconView>("SimpleIconView");
    types.Component<ScenePicture>("ScenePicture");
    types.Component<DotScrollbar>("DotScrollbar");
    // The cast names the exact signature, no arguments and no result, so the right member is
    // picked even when ChildClicked is overloaded; a bare member pointer would then be ambiguous.
    types.Invokable<DotScrollbar>("ChildClicked", static_cast<void (DotScrollbar::*)()>(&DotScrollbar::ChildClicked));
    types.Component<FixedElementScrollList>("FixedElementScrollList");
    types.Component<ToolList>("ToolList");
    types.Component<SwipeList>("SwipeList");
    types.Component<ListPlaceholder>("ListPlaceholder");
    // The last two come from gui/core, not from this folder, and share the same call.
    types.Component<InputModuleWithTutorial>("InputModuleWithTutorial");
    types.Component<TutorialText>("TutorialText");
}

}  // namespace tamrows::client
