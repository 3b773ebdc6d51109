#pragma once

#include <functional>
#include <memory>

namespace tamrows::configs {
class PlayerDecorData;
}

namespace tamrows::client {

// The screen that presents one decor (its picture, charge rewards and how to get it). Until the
// screen itself is built, opening it goes through `show`, which does nothing while empty.
// Main thread.
class DecorInfoScreen {
public:
    // What opening the screen does; empty: nothing.
    static inline std::function<void(std::shared_ptr<const configs::PlayerDecorData> decor)> show;

    // Opens the screen for `decor`; nothing for a null decor.
    static void Show(std::shared_ptr<const configs::PlayerDecorData> decor) {
        if (decor != nullptr && show) show(std::move(decor));
    }
};

}  // namespace tamrows::client
