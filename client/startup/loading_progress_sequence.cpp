/*
 * Finds markers in loading sequences and tracks the current LoadingProgressConfig through one
 * static pointer, which constructors set and the destructor clears.
 */
#include "client/startup/loading_progress_sequence.h"

namespace tamrows::client {

namespace {

LoadingProgressConfig*& InstanceSlot() {
    static LoadingProgressConfig* instance = nullptr;
    return instance;
}

}  // namespace

bool LoadingProgressSequence::TryFindMarker(std::string_view markerName, float& time, float& nextTime) const {
    for (std::size_t i = 0; i < markers.size(); ++i) {
        if (markers[i].name != markerName) continue;
        time = markers[i].time;
        // With markers at 0, 1 and 2, the second gives 1 and 2, while the last gives 2 and 2, a
        // stretch of no length.
        nextTime = i + 1 < markers.size() ? markers[i + 1].time : markers[i].time;
        return true;
    }
    time = 0;
    nextTime = 0;
    return false;
}

LoadingProgressConfig::LoadingProgressConfig() { InstanceSlot() = this; }

LoadingProgressConfig::LoadingProgressConfig(const LoadingProgressConfig& other)
    : Component(other),
      initialLoading(other.initialLoading),
      repeatableLoading(other.repeatableLoading),
      sceneLoading(other.sceneLoading) {
    InstanceSlot() = this;
}

LoadingProgressConfig::~LoadingProgressConfig() {
    // Destroying an older config leaves a newer one in place. Destroying the current one leaves
    // null, even if an older one still exists.
    if (InstanceSlot() == this) InstanceSlot() = nullptr;
}

LoadingProgressConfig* LoadingProgressConfig::Instance() { return InstanceSlot(); }

void RegisterLoadingProgressTypes(engine::content::ContentTypes& types) {
    types.Component<LoadingProgressConfig>("LoadingProgressConfig");
}

}  // namespace tamrows::client
