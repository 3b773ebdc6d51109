// Feeds arbitrary bytes as the stored extra object of a node record, read as each timed and game
// node kind's extra (the multi-craft queues, the multi-building timers, the swamp state, the
// merchant's trades), and as the multi-production and merchant request payloads: reading never crashes, fails only with the serializer's or
// the config references' own errors, and a value read once writes back to bytes that read and
// write to the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "shared/configs/catalog/game_data.h"
#include "shared/configs/live/expeditions/minigame_nodes.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/configs/live/expeditions/trade_nodes.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/reflection_initialization.h"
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
    } catch (const tamrows::configs::GameDataException&) {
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

// Reads the bytes as T and checks the round trip of what was read.
template <class T>
void ReadAs(std::span<const std::uint8_t> bytes) {
    T value{};
    if (Guarded([&] { korv::Serialization::Deserialize(bytes, value); })) RoundTrip(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::span<const std::uint8_t> bytes(data, size);

    ReadAs<tamrows::configs::ENodeMultiCraft::MultiCraftProgress>(bytes);
    ReadAs<tamrows::configs::MultiProductionState>(bytes);
    ReadAs<tamrows::configs::SwampMinigameState>(bytes);
    ReadAs<tamrows::configs::MultiProductionList>(bytes);
    ReadAs<tamrows::configs::ENodeMerchant::MerchantProgress>(bytes);
    ReadAs<tamrows::configs::ENodeMerchant::MerchantCompleteParameters>(bytes);
    return 0;
}
