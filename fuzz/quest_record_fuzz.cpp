// Feeds arbitrary bytes as a stored daily-quest record (the generated-quest target, its exercise
// and item references, the progress, points and rewards): reading never crashes, fails only with
// the system's exceptions, a record read once writes the same bytes again after being read back,
// and the exercise the record names (one of the loaded kinds, or none) takes events and answers
// its icon and texts without failing.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "shared/configs/catalog/progression/daily_quest_events.h"
#include "shared/configs/catalog/progression/daily_quest_exercises.h"
#include "shared/configs/catalog/progression/daily_quest_records.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/startup/shared_logic_registration.h"

namespace {

using tamrows::configs::DailyQuestProgress;

struct World {
    World() {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        tamrows::RegisterSharedLogic();
        korv::ReflectionInitialization::Initialize();
        auto quests = tamrows::configs::testing::MakeItem<tamrows::configs::DailyQuestsData>(0x200, "quests");
        quests->elements = {tamrows::configs::testing::MakeComponent<tamrows::configs::DailyQuestSpendCashExercise>(1, "cash"),
                            tamrows::configs::testing::MakeComponent<tamrows::configs::DailyQuestFinishRecipeExercise>(2, "craft"),
                            tamrows::configs::testing::MakeComponent<tamrows::configs::DailyQuestCollectAnimalsExercise>(3, "animal")};
        configs = std::make_unique<tamrows::configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{quests});
    }
    std::unique_ptr<tamrows::configs::testing::LoadedConfigs> configs;
};

void UseRecord(DailyQuestProgress& record) {
    if (!record.exercise) return;
    (void)record.exercise->GetIcon(record);
    (void)record.exercise->GetText(record);
    (void)record.exercise->GetSeasonPassText(record);
    bool changed = false;
    const tamrows::PlaneSendEvent sent;
    tamrows::configs::DailyQuestExerciseEvents::Deliver(record, korv::ServerEvent(typeid(sent), &sent), changed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    DailyQuestProgress record;
    try {
        korv::Serialization::Deserialize(std::span<const std::uint8_t>(data, size), record);
    } catch (const std::exception&) {
        return 0;
    }
    UseRecord(record);
    const std::vector<std::uint8_t> once = korv::Serialization::Serialize(record);
    DailyQuestProgress again;
    korv::Serialization::Deserialize(std::span<const std::uint8_t>(once), again);
    if (korv::Serialization::Serialize(again) != once) std::abort();
    return 0;
}
