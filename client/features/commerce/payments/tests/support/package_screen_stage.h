#pragma once

#include <string>

#include "client/features/commerce/payments/purchase_package_screen.h"
#include "client/widgets/item_stack_view.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/core/object_table.h"
#include "engine/ui/controls.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {

// The package screen as its scene holds it: the header and a list whose row template (a button
// with its caption, picture and the reward and cost lists, each over an item view template) is
// copied per pack.
inline PurchasePackageScreen& ReadPackageScreen(engine::core::ObjectTable& table) {
    const auto object = [&table](const std::string& name, engine::core::SceneObject* parent) -> engine::core::SceneObject& {
        engine::core::SceneObject& made = table.Create(name, parent);
        made.Add<engine::ui::UiRect>();
        return made;
    };
    return ReadScreen<PurchasePackageScreen>(table, "PurchasePackageScreen", [&](PurchasePackageScreen& s, engine::core::SceneObject& root) {
        s.header = &object("Header", &root).Add<LText>();
        engine::core::SceneObject& rows = object("Rows", &root);
        engine::core::SceneObject& row = object("Row", &rows);
        row.Add<engine::ui::Button>();
        PurchasePackageElement& element = AddRead<PurchasePackageElement>(row);
        element.header = &object("Caption", &row).Add<LText>();
        element.icon = &object("Icon", &row).Add<engine::ui::SpriteImage>();
        element.rewards.view = &object("Reward", &object("Rewards", &row)).Add<ItemStackView>();
        element.cost.view = &object("Cost", &object("Costs", &row)).Add<ItemStackView>();
        s.list.view = &element;
    });
}

}  // namespace tamrows::client::testing
