#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/core/object_table.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/timestamp.h"

namespace tamrows::client::testing {

// A screen object T named `name` with a rect, in a table scene of its own registered as the
// screen's loaded scene, inactive until the GUI shows it; `parts` builds its parts.
template <class T>
T& LoadedScreen(engine::core::ObjectTable& table, const std::string& name,
                const std::function<void(T&, engine::core::SceneObject&)>& parts) {
    const engine::core::SceneHandle scene = table.CreateScene();
    const engine::core::SceneHandle previous = table.RootScene();
    table.SetRootScene(scene);
    engine::core::SceneObject& root = table.Create(name);
    root.SetActive(false);
    root.Add<engine::ui::UiRect>();
    T& made = root.Add<T>();
    parts(made, root);
    table.SetRootScene(previous);
    GUIProvider::HandleLoadedScene<T>(scene);
    return made;
}

// The message box with its header, text, button captions and cancel button.
inline MessageBoxPopup& LoadedMessageBox(engine::core::ObjectTable& table) {
    return LoadedScreen<MessageBoxPopup>(table, "MessageBox", [&table](MessageBoxPopup& box, engine::core::SceneObject& root) {
        box.header = &table.Create("Header", &root).Add<LText>();
        box.text = &table.Create("Text", &root).Add<LText>();
        box.okText = &table.Create("Ok", &root).Add<LText>();
        box.cancelText = &table.Create("Cancel", &root).Add<LText>();
        box.cancelButton = &table.Create("Cancel button", &root);
    });
}

// The text tooltip's template (text, button and its caption), registered as the loaded one; the
// caller erases GUIProvider::LoadedUIElements()[typeid(TextTooltip)] when it ends.
inline TextTooltip& LoadedTextTooltip(engine::core::ObjectTable& table) {
    engine::core::SceneObject& object = table.Create("Text tip");
    object.SetActive(false);
    object.Add<engine::ui::UiRect>();
    auto& tip = object.Add<TextTooltip>();
    engine::core::SceneObject& panel = table.Create("Panel", &object);
    tip.tooltip = &panel.Add<engine::ui::UiRect>();
    tip.text = &table.Create("Text", &panel).Add<LText>();
    tip.button = &table.Create("Button", &panel);
    tip.buttonText = &table.Create("Caption", tip.button.Get()).Add<LText>();
    GUIProvider::LoadedUIElements()[typeid(TextTooltip)] = &tip;
    return tip;
}

// Adds to the shop a pattern-shop set offering the clothes for 10 money each, from `now` plus
// `from` to `now` plus `to` seconds.
inline void AddShopSet(configs::ClothingShop& shop, std::int32_t now, std::int32_t from, std::int32_t to,
                       const std::vector<std::shared_ptr<configs::ClothingData>>& clothes) {
    configs::ClothingShopSet set;
    set.starts = korv::Timestamp(now + from);
    set.ends = korv::Timestamp(now + to);
    for (const auto& clothing : clothes) set.entries.push_back({clothing, configs::ItemStack::Money(10)});
    shop.shopSets.push_back(set);
}

}  // namespace tamrows::client::testing
