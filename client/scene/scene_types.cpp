/*
 * The registered names are string literals, so renaming a class does not change the name it is
 * registered under.
 */
#include "client/scene/scene_types.h"

#include "client/scene/editor_only_markers.h"

namespace tamrows::client {

void RegisterSceneTypes(engine::content::ContentTypes& types) {
    types.Component<EditorOnlySceneNode>("EditorOnlySceneNode");
    types.Component<EditorOnlyComponent>("EditorOnlyComponent");
    types.Component<MustEditBlueprint>("MustEditBlueprint");
}

}  // namespace tamrows::client
