/*
 * Builds the object tree of a build screen in code and wires its parts into the screen's fields
 * before ReadScreen hands the screen back.
 */
#include "client/features/tutorials/scenarios/tests/support/build_screen.h"

#include <string>

#include "client/widgets/popups/tests/support/popup_stage.h"
#include "client/widgets/tests/support/read_component.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_rect.h"

namespace tamrows::client::testing {

NeedResourcesBuildScreen& LoadBuildScreen(engine::core::ObjectTable& table) {
    // Takes the parent first, so nested calls build a path from the outside in: part(part(o,
    // "Resources"), "Row") makes Resources/Row. The rectangle is added here, so callers add only
    // what a part has beyond it.
    auto part = [&table](engine::core::SceneObject& parent, const char* name) -> engine::core::SceneObject& {
        engine::core::SceneObject& object = table.Create(name, &parent);
        object.Add<engine::ui::UiRect>();
        return object;
    };
    return ReadScreen<NeedResourcesBuildScreen>(table, "NeedResourcesBuildScreen", [&part](NeedResourcesBuildScreen& s, engine::core::SceneObject& o) {
        o.Add<engine::ui::UiRect>();
        engine::core::SceneObject& row = part(part(o, "Resources"), "Row");
        NeedResourcesBuildResource& r = AddRead<NeedResourcesBuildResource>(row);
        r.target = &part(row, "Target").Add<ItemStackViewHelp>();
        r.check = &part(row, "Check");
        r.allocate = &part(row, "Allocate");
        s.resourceList.view = &r;
        s.buildButton = &part(o, "Build");
        s.buildButton->Add<engine::ui::Button>();
    });
}

}  // namespace tamrows::client::testing
