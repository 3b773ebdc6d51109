// Feeds arbitrary bytes as a stored expedition node record and reads its extra object as each
// timed and game node kind's extra (the multi-craft queues, the multi-building timers, the swamp
// state), and the bytes as the multi-production request payload: reading never crashes, fails
// only with the serializer's or the config references' own errors, and a value read once writes
// back to bytes that read and write to the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "shared/configs/live/expeditions/expedition_node_progress.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/framework/core/system_errors.h"
#include "shared/framework/extended/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/framework/serialization/serialization_errors.h"
#include "shared/startup/shared_logic_registration.h"

namespace {

bool Setup() {
    tamrows::RegisterSharedLogic();
    korv::ReflectionInitialization::Initialize();
    return true;
}

template <class F>
bool Guarded(F action) {
    try {
        action();
        return true;
    } catch (const korv::SerializationException&) {
    } catch (const korv::InvalidOperationException&) {
    } catch (const korv::NotSupportedException&) {
    } catch (const korv::KeyNotFoundException&) {
    }
    return false;
}

// A value read once writes bytes that read back and write the same bytes.
template <class T>
void RoundTrip(const T& value) {
    const std::vector<std::uint8_t> written = korv::Serialization::Serialize(value);
    T again{};
    if (!Guarded([&] { korv::Serialization::Deserialize(std::span<const std::uint8_t>(written), again); })) std::abort();
    if (korv::Serialization::Serialize(again) != written) std::abort();
}

// Reads the record's extra as T, on a copy (a bag holds one type once read).
template <class T>
void ReadExtra(const tamrows::configs::ExpeditionNodeProgress& record) {
    tamrows::configs::ExpeditionNodeProgress copy = record;
    T* extra = nullptr;
    if (Guarded([&] { extra = copy.x.TryGetPtr<T>(); }) && extra) RoundTrip(*extra);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::span<const std::uint8_t> bytes(data, size);

    tamrows::configs::ExpeditionNodeProgress record;
    if (Guarded([&] { korv::Serialization::Deserialize(bytes, record); })) {
        ReadExtra<tamrows::configs::ENodeMultiCraft::MultiCraftProgress>(record);
        ReadExtra<tamrows::configs::MultiProductionState>(record);
        ReadExtra<tamrows::configs::SwampMinigameState>(record);
    }
    tamrows::configs::MultiProductionList list;
    if (Guarded([&] { korv::Serialization::Deserialize(bytes, list); })) RoundTrip(list);
    return 0;
}
