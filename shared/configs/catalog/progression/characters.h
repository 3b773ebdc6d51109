#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <iterator>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/configs/catalog/value_types.h"
#include "shared/configs/catalog/world/npe_progression.h"
#include "shared/configs/live/expeditions/expedition_node.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/core/duration.h"
#include "shared/profile/asset_reference.h"
#include "shared/economy/milestone_level.h"
#include "shared/profile/has_prerequisites.h"
#include "shared/profile/special_reward.h"
#include "shared/profile/lkey_story.h"

namespace tamrows {
class ObjectTemplate;
}

namespace tamrows::configs {

class CharacterRelation;

// The animations a world character can play.
enum class CharacterAnimationType : std::int32_t {
    None = 0, Walk = 1, Action = 2, Chop = 3, ChopShort = 4, Mine = 5, Talk = 6, Happy = 7, Sad = 8, Wave = 9,
    IdleAction = 10, Kick = 11, MineShort = 12, Shovel = 13, ShovelShort = 14, Special1 = 15, Sneeze = 16, Ribbon = 17,
    Watering = 18, Fear = 19, HappyShort = 20, Laugh = 21, LookAround = 22, Disagree = 23, Pointing = 24, Read = 25,
    Surprise = 26, Thinking = 27, Agree = 28, Dance1 = 29, Dance2 = 30, Sing1 = 31, Sing2 = 32, Run = 33, Fly = 34,
    Jump = 35, LyingDown = 36, Special2 = 101, Special3 = 102, Special4 = 103, Special5 = 104, Special6 = 105,
    Special7 = 106, Special8 = 107, Special9 = 108, Special10 = 109, Special11 = 110, Special12 = 111,
};
BOOST_DESCRIBE_ENUM(CharacterAnimationType, None, Walk, Action, Chop, ChopShort, Mine, Talk, Happy, Sad, Wave, IdleAction, Kick,
                    MineShort, Shovel, ShovelShort, Special1, Sneeze, Ribbon, Watering, Fear, HappyShort, Laugh, LookAround,
                    Disagree, Pointing, Read, Surprise, Thinking, Agree, Dance1, Dance2, Sing1, Sing2, Run, Fly, Jump,
                    LyingDown, Special2, Special3, Special4, Special5, Special6, Special7, Special8, Special9, Special10,
                    Special11, Special12)

// One ambient chatter line of a character, said while its condition holds. Its priority,
// chatter, script and animation are what the client's chatter shows, read as stored.
class ChatterData : public GameItemComponent {
public:
    enum class Priority : std::int32_t { Annoyed = -1, Basic = 0, High = 1, Highest = 2 };
    enum class ChatterConditionType : std::int32_t { None = 0, Relations = 1, Expedition = 2 };

    Priority priority = Priority::Basic;
    // The spoken line.
    std::shared_ptr<LkeyStory> chatter = std::make_shared<LkeyStory>();
    // A character script run with the line (may be empty).
    std::string script;
    CharacterAnimationType animation = CharacterAnimationType::None;
    ChatterConditionType condition = ChatterConditionType::None;
    // Used by the Expedition condition.
    std::shared_ptr<ExpeditionNode> activateWith;
    std::shared_ptr<ExpeditionNode> deactivateAfter;
    // Used by the Relations condition; by default there is no upper bound.
    MilestoneLevel minLevel = MilestoneLevel::Initial;
    MilestoneLevel maxLevel = static_cast<MilestoneLevel>(10000);

    // Whether the line may be said now: Relations holds while minLevel <= milestone <= maxLevel;
    // Expedition while activateWith (when set) has left state None and deactivateAfter (when set)
    // is not completed; any other condition always. Node states are read now.
    bool ConditionHolds(MilestoneLevel milestone) const;

    BOOST_DESCRIBE_NESTED_ENUM(Priority, Annoyed, Basic, High, Highest)
    BOOST_DESCRIBE_NESTED_ENUM(ChatterConditionType, None, Relations, Expedition)
    BOOST_DESCRIBE_CLASS(ChatterData, (GameItemComponent),
                         (priority, chatter, script, animation, condition, activateWith, deactivateAfter, minLevel, maxLevel), (),
                         ())
};

class CharacterData;

// The chatter lines of a character that may be said now, walked lazily: the milestone reached with
// the character is read when a walk begins, each line's node states as the walk reaches it. Every
// walk reads the player's state afresh. Valid while the character lives; the profile's thread.
class ChatterSequence {
public:
    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = const ChatterData*;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        const ChatterData* operator*() const;
        iterator& operator++();
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) noexcept { return it.owner_ == nullptr; }

    private:
        friend class ChatterSequence;
        iterator(const CharacterData* owner, MilestoneLevel milestone);
        // Moves to the first line at or after index_ whose condition holds; the end when none.
        void Settle();

        const CharacterData* owner_ = nullptr;
        std::size_t index_ = 0;
        MilestoneLevel milestone_ = MilestoneLevel::Initial;
    };

    explicit ChatterSequence(const CharacterData& owner) noexcept : owner_(&owner) {}
    iterator begin() const;
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    const CharacterData* owner_;
};

// A story character: its portrait heads, world view and chatter lines.
class CharacterData : public GameItemContainer<ChatterData> {
public:
    enum class Emotion : std::int32_t {
        Normal = 0, Happy = 1, Sad = 2, Surprised = 3, Thoughtful = 4, Offended = 5, Embaraced = 6, Touched = 7,
        Enthusiasm = 8, Special1 = 101, Special2 = 102, Special3 = 103,
    };

    // An alternative head for an emotion.
    struct ExtraHead {
        Emotion emotion = Emotion::Normal;
        AssetReference<Sprite> head;
        BOOST_DESCRIBE_CLASS(ExtraHead, (), (emotion, head), (), ())
    };

    AssetReference<Sprite> head;
    std::vector<ExtraHead> extraHeads;
    // Where the head sits in the portrait.
    Vector2 headPosition;
    bool canHelpExcavating = false;
    AssetReference<ObjectTemplate> view;

    // The head of the first extra head of that emotion, else the default head.
    const AssetReference<Sprite>& GetSprite(Emotion emotion) const noexcept;
    // The chatter lines that may be said now (see ChatterSequence).
    ChatterSequence GetGlobalChatters() const noexcept { return ChatterSequence(*this); }

    BOOST_DESCRIBE_NESTED_ENUM(Emotion, Normal, Happy, Sad, Surprised, Thoughtful, Offended, Embaraced, Touched, Enthusiasm,
                               Special1, Special2, Special3)
    BOOST_DESCRIBE_CLASS(CharacterData, (GameItemContainer<ChatterData>), (head, extraHeads, headPosition, canHelpExcavating, view),
                         (), ())
};

// What raising a character's relation level costs, and the cutscene shown for it.
struct CharacterMilestoneLevel {
    std::vector<ItemStack> cost;
    Cutscene cutscene;
    BOOST_DESCRIBE_CLASS(CharacterMilestoneLevel, (), (cost, cutscene), (), ())
};

// A character with whom the player builds a relationship.
class CharacterRelationsData : public CharacterData {
public:
    // The character's place in the relations list.
    std::int32_t order = 0;
    // When not None, replaces the node that starts relations.
    NewPlayerExperienceProgression npePrerequisite = NewPlayerExperienceProgression::None;
    // Entry k belongs to relation level k + 1.
    std::vector<CharacterMilestoneLevel> levels;

    // The node that must be completed before relations start, as loaded.
    const std::shared_ptr<ExpeditionNode>& basePrerequisite() const noexcept { return prerequisiteToStartRelations; }
    // With npePrerequisite set, the node the player's running onboarding assigns to that step (null
    // without one); else prerequisiteToStartRelations.
    const ExpeditionNode* GetPrerequisiteToStartRelations() const;
    // The player's record of this character in the "Relations" module (read-only), or null: no
    // current profile, no such module, or relations not started.
    const CharacterRelation* relation() const;

    BOOST_DESCRIBE_CLASS(CharacterRelationsData, (CharacterData), (order, npePrerequisite, levels), (),
                         (prerequisiteToStartRelations))

private:
    std::shared_ptr<ExpeditionNode> prerequisiteToStartRelations;
};

// The first relation level (1-based) of a milestone band.
struct RelationsMilestoneData {
    std::int32_t level = 0;
    BOOST_DESCRIBE_CLASS(RelationsMilestoneData, (), (level), (), ())
};

// One fame level: the fame that reaches it, the gifts characters give per day and its rewards.
struct FameLevelData {
    std::int32_t fame = 0;
    std::vector<std::shared_ptr<PackageItem>> giftsAtLevel;
    std::vector<ItemStack> reachRewards;
    BOOST_DESCRIBE_CLASS(FameLevelData, (), (fame, giftsAtLevel, reachRewards), (), ())
};

// One relation level: the points that leave it, the fame and rewards leaving it gives. The
// accumulated fame and the milestone are computed at initialisation.
struct RelationsMilestoneLevel {
    std::int32_t accumulatedFame = 0;
    MilestoneLevel milestone = MilestoneLevel::Initial;
    std::int32_t points = 0;
    std::int32_t fame = 0;
    std::vector<ItemStack> rewards;
    BOOST_DESCRIBE_CLASS(RelationsMilestoneLevel, (), (points, fame, rewards), (), ())
};

// The rules shared by every character's relations (one loaded).
// As a special reward a Relations stack stands for fame points in reward lists; the fame itself
// follows from the relation levels, so an award changes nothing and a spend is refused.
class RelationsData : public GameItemSingleton<RelationsData>, public ISpecialReward, public IHasPrerequisites {
public:
    // Entry i is the band of MilestoneLevel i, ascending by level.
    std::vector<RelationsMilestoneData> milestiones;
    // Entry 0 is the starting fame level.
    std::vector<FameLevelData> fameLevels;
    // Entry k describes relation level k + 1.
    std::vector<RelationsMilestoneLevel> levels;
    // The least time between two character gifts.
    korv::Duration giftsCooldown;

    // The fame of one character at the top level (computed at initialisation).
    std::int32_t maxCharacterFame() const noexcept { return maxCharacterFame_; }
    // levels length + 1.
    std::int32_t maxLevel() const noexcept { return static_cast<std::int32_t>(levels.size()) + 1; }

    // Runs the base initialisation, then computes every level's accumulated fame and milestone and
    // the top fame.
    void Init() override;

    // For 1 <= level <= levels length, copies entry level - 1 and answers true; otherwise an
    // all-zero record without rewards and false.
    bool GetLevelData(std::int32_t level, RelationsMilestoneLevel& levelData) const;

    // Always closed.
    Requirement requirement() const override { return Requirement::Closed(); }

    // Does nothing; the award is accepted.
    bool Award(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    // NotSupportedException "Cannot spend relations".
    void Spend(std::int32_t amount, const TransactionInfo& info, std::int32_t& after) override;
    std::int32_t resourceCount() const override { return 0; }
    std::shared_ptr<Icon> resourceIcon() const override { return icon; }
    // GlobalKeys.FamePoints for both.
    korv::localization::Lkey<> resourceName() const override;
    korv::localization::Lkey<> resourceDescription() const override;
    SpecialRewardType type() const override { return SpecialRewardType::Relations; }

    BOOST_DESCRIBE_CLASS(RelationsData, (GameItemSingleton<RelationsData>), (milestiones, fameLevels, levels, giftsCooldown), (),
                         ())

private:
    std::int32_t maxCharacterFame_ = 0;
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CharacterAnimationType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CharacterData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CharacterData::Emotion)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CharacterData::ExtraHead)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CharacterMilestoneLevel)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::CharacterRelationsData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ChatterData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ChatterData::ChatterConditionType)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::ChatterData::Priority)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::FameLevelData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemContainer<tamrows::configs::ChatterData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::GameItemSingleton<tamrows::configs::RelationsData>)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RelationsData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RelationsMilestoneData)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::RelationsMilestoneLevel)
