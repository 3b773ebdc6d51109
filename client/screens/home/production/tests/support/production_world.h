#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_fade.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "client/world_objects/home/tests/support/home_object_world.h"
#include "engine/content/detail/copy_fields.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/world/production.h"
#include "shared/modules/home/craft_recipes.h"

namespace tamrows::client::testing {

// The home object world with the CraftRecipes module, a camera that can move freely over a
// 200 × 200 area at size 5, and helpers that build a screen as its scene file does (the parts
// first, then the screen component read over them, in a table scene of its own registered as the
// screen's loaded scene). The home services are put back at the end.
class ProductionWorld : public HomeObjectWorld {
public:
    ProductionWorld();
    ~ProductionWorld();

    template <class T>
    T& Screen(std::string name, const std::function<void(T&, engine::core::SceneObject&)>& parts) {
        return ReadScreen<T>(world.table(), std::move(name), [&parts](T& screen, engine::core::SceneObject& object) {
            object.Add<engine::ui::UiRect>();
            parts(screen, object);
        });
    }
    // A child object with a rect.
    engine::core::SceneObject& Part(engine::core::SceneObject& parent, std::string name);
    // A child object with a rect and a label.
    LText& Label(engine::core::SceneObject& parent, std::string name);
    // A dim overlay under the screen object.
    ScreenFade& Fade(engine::core::SceneObject& parent);

    // A recipe of the given file id and seconds, with an icon and no cost.
    static std::shared_ptr<configs::RecipeData> Recipe(std::int32_t fileId, std::int64_t seconds);
    // Gives the workshop config these recipes.
    void SetRecipes(std::vector<std::shared_ptr<configs::RecipeData>> list);
    // The craft record of the building, its queue started `ago` seconds before now.
    std::shared_ptr<modules::CraftBuilding> Queue(std::int32_t id, std::vector<std::int32_t> queue, std::int64_t ago,
                                                  std::int32_t additional = 0);
    // One second passes on the clocks (the screens' fades wait on it) over a few frames.
    void Pass() {
        Advance(1);
        Frames(60);
    }
    // Runs frames until the camera's scripted move has ended (at most ten seconds).
    void SettleCamera();

    modules::CraftRecipes craft;
    std::shared_ptr<configs::CraftBuildingData> workshop;
    std::shared_ptr<configs::RecipeCollection> recipes;
};

}  // namespace tamrows::client::testing
