#pragma once

// What the loading screen's bar reads. Main thread.
namespace tamrows::client {

class ILoadingProgressSource {
public:
    virtual ~ILoadingProgressSource() = default;
    // The bar's position, normally 0 to 1.
    virtual float progress() const = 0;
    // True once the work it follows is over.
    virtual bool finished() const = 0;
};

}  // namespace tamrows::client
