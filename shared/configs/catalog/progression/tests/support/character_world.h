#pragma once

// A current profile for the character and cutscene rules: the expedition rules' "Expedition"
// stand-in (node states), a "Relations" stand-in that keeps relation records by character, and the
// A/B tests module.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/configs/catalog/progression/tests/support/relation_records.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::configs::testing {

class RelationRecordsStandIn : public korv::Module<RelationRecordsStandIn>, public RelationRecords {
public:
    static constexpr std::string_view kModuleName = "Relations";
    std::int32_t fameLevel() const override { return 0; }
};

class CharacterWorld final : public CurrentTestProfile {
public:
    CharacterWorld() : CurrentTestProfile("character-world") {
        static const bool registered = [] {
            korv::ModuleBase::Register<ExpeditionStandIn>();
            korv::ModuleBase::Register<RelationRecordsStandIn>();
            return true;
        }();
        (void)registered;
    }

    korv::ModuleBase& GetModule(std::type_index type, bool) override {
        if (ExpeditionStandIn::StandsFor(type)) return expeditions;
        if (type == std::type_index(typeid(RelationRecordsStandIn))) return relations;
        if (type == std::type_index(typeid(ABTests))) return abTests;
        throw korv::KeyNotFoundException("The test profile holds no such module");
    }
    using CurrentTestProfile::GetModule;

    ExpeditionStandIn expeditions;
    RelationRecordsStandIn relations;
    ABTests abTests;
};

}  // namespace tamrows::configs::testing
