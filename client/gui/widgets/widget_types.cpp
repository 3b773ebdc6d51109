/*
 * Registers GUI widget components with the content types under string names. Each name is a
 * separate literal, so renaming a class does not change the name it is registered under.
 */
#include "client/gui/widgets/widget_types.h"

#include "client/gui/widgets/cash_button.h"
#include "client/gui/widgets/check_box_progress_bar.h"
#include "client/gui/widgets/item_stack_view.h"
#include "engine/content/field_reader.h"

namespace tamrows::client {

void RegisterGuiWidgetTypes(engine::content::ContentTypes& types) {
    types.Component<SimpleItemView>("SimpleItemView");
    types.Component<ItemStackView>("ItemStackView");
    types.Component<CashButton>("CashButton");
    types.Component<CheckBoxProgressBarElement>("CheckBoxProgressBarElement");
}

}  // namespace tamrows::client
