#pragma once

#include "client/bundles/directory_bundle_loader.h"
#include "client/gui/core/gui_services.h"
#include "client/presentation/presentation_services.h"
#include "client/world/world_services.h"

namespace tamrows::client {

// Registers the asset kinds "GlobalContent" and "GameFeelParameters" with `decoders`, so the
// singletons catalogue can list them under their full type names. Start-up, before any bundle is
// read.
void RegisterVisualsAssetKinds(quarnel::bundler::DirectoryBundleLoader& decoders);

// Fills the global-content slots of `services`: the content's sounds by field name, its textures
// by name ("hole": holeTexture, "sceneChangeLoadingScreen"), read through GlobalContent::Instance
// at each call (none while no content is loaded).
void InstallGlobalContentServices(GuiServices& services);

// Fills the global-content and drop-configuration slots of `services`: the content's cash purchase
// and UI clips (their GUID texts in the global sounds), its flying reward icon (the `itemDrop`
// template's ItemDropView), the reward icons' landing sound (the `itemsDrop` clips) and the
// default footsteps as PresentationContent, and the game-feel parameters' item drop
// configuration, both read at each call (the empty content and the defaults while none is loaded).
void InstallPresentationContentServices(PresentationServices& services);

// Fills the world's global-content slots: the picture of a scene move's loading screen, the name
// "sceneChangeLoadingScreen" (the GUI's global texture of that name) while the loaded content has
// that texture, else none. Read at each call.
void InstallGlobalContentServices(WorldServices& services);

}  // namespace tamrows::client
