#pragma once

// A current profile for the character and cutscene rules: the expedition rules' "Expedition"
// stand-in (node states), a "Relations" stand-in that keeps relation records by character, and the
// A/B tests module.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "shared/configs/catalog/progression/character_relation.h"
#include "shared/configs/catalog/progression/progression_facts.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::configs::testing {

class RelationRecordsStandIn : public korv::Module<RelationRecordsStandIn>, public IRelationsFacts {
public:
    static constexpr std::string_view kModuleName = "Relations";
    std::map<const CharacterRelationsData*, CharacterRelation> records;

    // Starts the relation with the character at the level.
    CharacterRelation& Start(const std::shared_ptr<CharacterRelationsData>& character, std::int32_t level) {
        CharacterRelation& record = records[character.get()];
        record.SetCharacter(character);
        record.totalLevel = level;
        return record;
    }

    std::int32_t fameLevel() const override { return 0; }
    const CharacterRelation* Relation(const CharacterRelationsData& character) const override {
        const auto it = records.find(&character);
        return it == records.end() ? nullptr : &it->second;
    }
};

class CharacterWorld final : public korv::Profile {
public:
    CharacterWorld() {
        static const bool registered = [] {
            korv::ModuleBase::Register<ExpeditionStandIn>();
            korv::ModuleBase::Register<RelationRecordsStandIn>();
            return true;
        }();
        (void)registered;
        korv::Profile::SetCurrent(this);
    }
    ~CharacterWorld() override { korv::Profile::SetCurrent(nullptr); }

    std::string id() const override { return "character-world"; }
    korv::ModuleBase& GetModule(std::type_index type, bool) override {
        if (type == std::type_index(typeid(ExpeditionStandIn))) return expeditions;
        if (type == std::type_index(typeid(RelationRecordsStandIn))) return relations;
        if (type == std::type_index(typeid(ABTests))) return abTests;
        throw korv::KeyNotFoundException("The test profile holds no such module");
    }
    using korv::Profile::GetModule;
    korv::Timestamp time() const override { return now; }
    std::string hash() const override { return {}; }
    void setHash(std::string) override {}

    korv::Timestamp now{1000000};
    ExpeditionStandIn expeditions;
    RelationRecordsStandIn relations;
    ABTests abTests;
};

}  // namespace tamrows::configs::testing
