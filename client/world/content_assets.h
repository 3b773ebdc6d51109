#pragma once

#include "client/bundles/directory_bundle_loader.h"
#include "client/gui/core/gui_services.h"
#include "client/presentation/presentation_services.h"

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
// and UI clips (their GUID texts in the global sounds) as PresentationContent, and the game-feel
// parameters' item drop configuration, both read at each call (the empty content and the defaults
// while none is loaded).
void InstallPresentationContentServices(PresentationServices& services);

}  // namespace tamrows::client
