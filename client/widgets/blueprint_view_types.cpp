/*
 * Ties widget component classes to the names under which the given content type table holds them.
 */
#include "client/widgets/blueprint_view_types.h"

#include "client/widgets/popups/decor_info_screen.h"
#include "client/widgets/item_stack_view_with_decor_preview.h"
#include "client/widgets/progress_bar_tooltip.h"
#include "client/widgets/speedup_tooltip.h"
#include "client/widgets/ui_blueprint_mask.h"
#include "client/widgets/ui_blueprint_view.h"
#include "engine/content/field_reader.h"

namespace tamrows::client {

void RegisterBlueprintViewTypes(engine::content::ContentTypes& types) {
    // The name is plain text, independent of the class name, so renaming a class in code leaves
    // its registered name unchanged.
    types.Component<UIBlueprintView>("UIBlueprintView");
    types.Component<UIBlueprintMask>("UIBlueprintMask");
    types.Component<UIBlueprintMaskedCanvas>("UIBlueprintMaskedCanvas");
    // Its two buttons are wired when it is created.
    types.Component<SpeedupTooltip>("SpeedupTooltip");
    types.Component<ProgressBarTooltip>("ProgressBarTooltip");
    types.Component<DecorInfoScreen>("DecorInfoScreen");
    types.Component<ItemStackViewWithDecorPreview>("ItemStackViewWithDecorPreview");
}

}  // namespace tamrows::client
