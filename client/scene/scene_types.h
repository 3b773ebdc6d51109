#pragma once

#include "engine/content/content_types.h"

namespace tamrows::client {

// The one registration of the kernel's scene component types on the content registrar, each under
// its class name: EditorOnlySceneNode, EditorOnlyComponent, MustEditBlueprint. Called once by the
// client's start-up registration, before any scene is read. Main thread.
void RegisterSceneTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
