#pragma once

#include <cstdint>

#include "shared/localization/lstring.h"

namespace tamrows::client {

// The live behaviour of one expedition node as the home screens use it: the text and action of a
// node's complete button. The expeditions' client runtime derives its node behaviours from it.
// Main thread.
class ExpeditionBehaviour {
public:
    virtual ~ExpeditionBehaviour() = default;
    // The complete button's caption; null when the node offers no such button.
    virtual korv::localization::LStringPtr CompleteButtonText() const { return nullptr; }
    virtual void CompleteButtonClick() {}
    // The node asks for resources (its hint may offer to cover them).
    virtual bool isNeedResources() const { return false; }
};

// Chooses the wording of a hint's go-to-scene texts.
enum class QuestTutorialContext : std::int32_t { Generic = 0, Quest = 1, Resource = 2 };

// A guidance hint towards what a node needs, as the home screens hold it; the expeditions' hints
// derive from it. Main thread.
class TutorialHint {
public:
    virtual ~TutorialHint() = default;
    // The hint points at world entities (the developer panel may clear the clouds on its path).
    virtual bool pointsOnEntity() const { return false; }
};

}  // namespace tamrows::client
