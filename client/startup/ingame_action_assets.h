#pragma once

#include <string_view>
#include <vector>

#include "client/bundles/directory_bundle_loader.h"

namespace tamrows::client {

// The asset kinds of the in-game action classes, one per class and named as the class
// ("IngameActionCartEventScreen", ...), in a fixed order.
const std::vector<std::string_view>& IngameActionKinds();

// Registers every in-game action kind with a directory-of-files loader: an asset file whose "type"
// is a kind gives a new action of that class named by its "name" (other members are not read; a
// tutorial action's scenario stays unset). Start-up, main thread.
void RegisterIngameActionKinds(quarnel::bundler::DirectoryBundleLoader& loader);

}  // namespace tamrows::client
