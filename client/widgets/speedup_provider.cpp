/*
 * Pairs a raw provider pointer with a reference to its entity, and draws a provider's remaining
 * time on a bar.
 */
#include "client/widgets/speedup_provider.h"

#include "client/world/entity/entity_behaviour.h"

namespace tamrows::client {

SpeedupProviderRef::SpeedupProviderRef(ISpeedupProvider* provider) : provider_(provider) {
    if (provider != nullptr) entity_ = &provider->entity();
}

// provider_ is not cleared when the entity goes, so it must be read through this test.
ISpeedupProvider* SpeedupProviderRef::Get() const { return entity_.Get() != nullptr ? provider_ : nullptr; }

bool SpeedupProviderRef::ShowTimeLeft(const ISpeedupProvider& provider, ProgressBar& bar) {
    const korv::Timestamp end = provider.endTime();
    bar.SetProgress(end.TimeLeft(), provider.duration());
    return !end.Passed();
}

}  // namespace tamrows::client
