#pragma once

#include "client/widgets/quest_tutorials.h"

namespace tamrows::client::testing {

// A hint on the current scene that counts its runs and starts nothing to watch.
class CountingHint final : public TutorialHint {
public:
    HintRun Run(GameScene*) override {
        ++runs;
        return HintRun::Untracked();
    }
    int runs = 0;
};

}  // namespace tamrows::client::testing
