#pragma once

// The relation records a test's "Relations" stand-in keeps, by character, with the facts the
// rules read from them.

#include <map>
#include <memory>
#include <vector>

#include "shared/configs/catalog/progression/character_relation.h"
#include "shared/configs/catalog/progression/progression_facts.h"

namespace tamrows::configs::testing {

class RelationRecords : public IRelationsFacts {
public:
    std::map<const CharacterRelationsData*, CharacterRelation> records;

    // Starts the relation with the character at the level.
    CharacterRelation& Start(const std::shared_ptr<CharacterRelationsData>& character, std::int32_t level) {
        CharacterRelation& record = records[character.get()];
        record.SetCharacter(character);
        record.totalLevel = level;
        return record;
    }

    const CharacterRelation* Relation(const CharacterRelationsData& character) const override {
        const auto it = records.find(&character);
        return it == records.end() ? nullptr : &it->second;
    }
    std::vector<const CharacterRelation*> Relations() const override {
        std::vector<const CharacterRelation*> result;
        for (const auto& [character, record] : records) result.push_back(&record);
        return result;
    }
};

}  // namespace tamrows::configs::testing
