#pragma once

// The client's start-up driver; its parts are declared in the files that define them.
namespace tamrows::client {

class Initialization {
public:
    // The bar of the bundle-preload step (bundler_loading_progress.h).
    class BundlerLoadingProgress;
};

}  // namespace tamrows::client
