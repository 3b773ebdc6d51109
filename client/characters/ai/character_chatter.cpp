/*
 * Chooses the next line a character says and keeps the memory that stops it from repeating itself.
 * Create binds the behaviour and wraps its config's global lines; GenerateChatter then draws from
 * those and the scene's own list, with recent, basicCount and lastChatterGeneration carrying state
 * from one call to the next. The same scene lines are given unique ids for localization, and the
 * codecs at the end read them from JSON.
 */
#include "client/characters/ai/character_chatter.h"

#include <algorithm>
#include <limits>

#include <boost/json.hpp>

#include "client/characters/ai/character_entity_behaviour.h"
#include "client/kernel/engine_seams.h"
#include "client/world/entity/entity_views.h"
#include "engine/content/field_reader.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/modules/progression/relations.h"
#include "shared/profile/rng.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

using Priority = configs::ChatterData::Priority;

namespace {

// The player's relation milestone level with the character: 0 without a relations config, a
// profile or a record.
std::int32_t MilestoneLevelOf(const CharacterEntityBehaviour& character) {
    const auto* relations = dynamic_cast<const configs::CharacterRelationsData*>(character.character.get());
    if (relations == nullptr || korv::Profile::current() == nullptr) return 0;
    return static_cast<std::int32_t>(modules::Relations::InstanceReadonly().GetMilestoneLevel(*relations));
}

}  // namespace

// --- SceneChatter ---

bool CharacterChatter::SceneChatter::Check(const CharacterEntityBehaviour& character) const {
    // The condition pair is tested first and applies to every scene line; the level range below
    // matters only when relations is set.
    if (!EntityViewCondition::CheckConditionPair(activateWith.get(), deactivateAfter.get(), nullptr)) return false;
    if (!relations) return true;
    const std::int32_t level = MilestoneLevelOf(character);
    // Both ends are included: 2 to 4 accepts levels 2, 3 and 4. With both at 0 only level 0
    // passes, which is also the level of a character without a relations config.
    return minLevel <= level && level <= maxLevel;
}

// This and the four forwarders below dereference text without a check, so a scene line must always
// hold a text object.
std::optional<std::string> CharacterChatter::SceneChatter::key() const { return text->key(); }
void CharacterChatter::SceneChatter::SetKey(std::optional<std::string> key) { text->SetKey(std::move(key)); }
const std::string& CharacterChatter::SceneChatter::debugValue() const { return text->debugValue(); }
void CharacterChatter::SceneChatter::SetDebugValue(std::string value) { text->SetDebugValue(std::move(value)); }
bool CharacterChatter::SceneChatter::generate() const { return text->generate(); }

// --- CharacterChatter ---

void CharacterChatter::Create(CharacterEntityBehaviour& behaviour) {
    // Set before the config check, so scene lines can be tested against the character even when it
    // has no config and therefore no global lines.
    owner = &behaviour;
    globalChatters.clear();
    const std::shared_ptr<configs::CharacterData>& config = behaviour.character;
    if (config == nullptr) return;
    for (const configs::ChatterData* line : config->GetGlobalChatters()) {
        // The config owns its lines: the alias keeps the whole config alive with the line.
        globalChatters.push_back(std::make_shared<ConfigChatter>(std::shared_ptr<const configs::ChatterData>(config, line)));
    }
}

// Returns a random line among the eligible ones of the highest priority, or null when none is
// left. A null result also resets the memory, so the next call can offer the same lines again.
const IChatter* CharacterChatter::GenerateChatter(bool isBusy) {
    const float now = Engine::Clock().sinceStartup();
    if (now - lastChatterGeneration > kForgetSeconds) recent.clear();
    // Updated on every call, also on those that return nothing, so the memory is dropped only
    // after a gap between calls longer than kForgetSeconds.
    lastChatterGeneration = now;

    const IChatter* selection = nullptr;
    std::int32_t highest = -1;
    std::int32_t count = 0;
    korv::Random& random = RNG::AsyncRandom();
    auto offer = [&](const IChatter& line) {
        const auto priority = static_cast<std::int32_t>(line.priority());
        // A recent line is rejected before it can raise highest, so lower priorities get their
        // turn once the higher lines have been said.
        if (priority < highest || recent.contains(&line)) return;
        // After kMaxBasicInARow Basic picks, Basic lines are passed over until another priority is
        // picked or a call finds nothing; both set the count back to 0.
        if (line.priority() == Priority::Basic && basicCount >= kMaxBasicInARow) return;
        // A busy character gets only lines that have text and need no animation.
        if (isBusy && (!line.hasText() || line.animation() != configs::CharacterAnimationType::None)) return;
        // A better priority discards the earlier candidates and restarts the count, so the draw
        // below is only among equals.
        if (priority > highest || count == 0) {
            selection = &line;
            highest = priority;
            count = 1;
            return;
        }
        ++count;
        // The nth equal line replaces the selection with chance 1/n, which makes the pick even
        // without collecting the lines first. With three lines the third wins 1/3, and the second
        // 1/2 * 2/3 = 1/3, leaving 1/3 for the first.
        if (random.Next(count) == 0) selection = &line;
    };
    const CharacterEntityBehaviour* character = owner.Get();
    for (const SceneChatter& line : list) {
        // Without a live owner there is nothing to test the conditions against, so every scene
        // line is offered.
        if (character == nullptr || line.Check(*character)) offer(line);
    }
    for (const std::shared_ptr<IChatter>& line : globalChatters) {
        if (line != nullptr) offer(*line);
    }

    if (selection == nullptr) {
        basicCount = 0;
        recent.clear();
        return nullptr;
    }
    switch (selection->priority()) {
        case Priority::Annoyed:
            // Forgets everything said so far; the insert after the switch then leaves the Annoyed
            // line as the only one remembered.
            recent.clear();
            basicCount = 0;
            break;
        case Priority::Basic:
            ++basicCount;
            break;
        default:
            basicCount = 0;
            break;
    }
    // Must come after the switch, or the clear for Annoyed would drop the line just chosen and it
    // could be said twice in a row.
    recent.insert(selection);
    return selection;
}

// Gives every scene line a unique id other than 0. A line keeps its id unless it is 0 or already
// used by a line before it: ids 5, 5, 0 with lastIndex 5 become 5, 6, 7.
void CharacterChatter::NormalizeIds() {
    std::unordered_set<std::int32_t> used;
    for (SceneChatter& line : list) {
        if (line.id != 0 && used.insert(line.id).second) continue;
        do {
            // Wraps to 1 at the largest value instead of overflowing, and the loop goes on past
            // ids already in use.
            lastIndex = lastIndex == std::numeric_limits<std::int32_t>::max() ? 1 : lastIndex + 1;
            if (lastIndex == 0) lastIndex = 1;
        } while (used.contains(lastIndex));
        line.id = lastIndex;
        used.insert(line.id);
    }
}

// Not a plain read: it may renumber lines before listing their ids.
std::vector<std::int32_t> CharacterChatter::GetKeys() {
    NormalizeIds();
    std::vector<std::int32_t> keys;
    keys.reserve(list.size());
    for (const SceneChatter& line : list) keys.push_back(line.id);
    return keys;
}

// Does not normalize by itself, so ids are sure to be unique only after GetKeys. The pointer leads
// into list and must not be kept across changes to it.
CharacterChatter::SceneChatter* CharacterChatter::GetKey(std::int32_t key) {
    const auto found = std::find_if(list.begin(), list.end(), [key](const SceneChatter& line) { return line.id == key; });
    return found != list.end() ? &*found : nullptr;
}

std::vector<korv::localization::IndexedKey> CharacterChatter::KeysToLocalize() {
    std::vector<korv::localization::IndexedKey> keys;
    // GetKeys runs once, before the first GetKey, so each id listed finds its own line and the
    // pointer is not null.
    for (const std::int32_t id : GetKeys()) keys.push_back({std::to_string(id), GetKey(id)});
    return keys;
}

}  // namespace tamrows::client

namespace engine::content {

// Accepts a bare string as the key, or an object with an optional "key" and "placeholder", the
// latter stored as the debug value. Other JSON, null included, or a member that is not a string
// fails and leaves out untouched; an object with neither member succeeds.
bool FieldCodec<std::shared_ptr<tamrows::LkeyStory>>::Read(const boost::json::value& json, std::shared_ptr<tamrows::LkeyStory>& out) {
    auto key = std::make_shared<tamrows::LkeyStory>();
    if (json.is_string()) {
        key->SetKey(std::string(json.get_string()));
    } else if (json.is_object()) {
        const boost::json::object& fields = json.get_object();
        const boost::json::value* text = fields.if_contains("key");
        const boost::json::value* placeholder = fields.if_contains("placeholder");
        if ((text != nullptr && !text->is_string()) || (placeholder != nullptr && !placeholder->is_string())) return false;
        if (text != nullptr) key->SetKey(std::string(text->get_string()));
        if (placeholder != nullptr) key->SetDebugValue(std::string(placeholder->get_string()));
    } else {
        return false;
    }
    out = std::move(key);
    return true;
}

namespace {

// The scene-file form of a scene line.
struct SceneChatterFields {
    std::int32_t id = 0;
    std::shared_ptr<tamrows::LkeyStory> text;
    tamrows::configs::ChatterData::Priority priority = tamrows::configs::ChatterData::Priority::High;
    std::string script;
    tamrows::configs::CharacterAnimationType animation = tamrows::configs::CharacterAnimationType::None;
    bool relations = false;
    std::int32_t minLevel = 0;
    std::int32_t maxLevel = 0;
    // A new field must be named here as well as declared above, or reflection does not see it.
    BOOST_DESCRIBE_CLASS(SceneChatterFields, (), (id, text, priority, script, animation, relations, minLevel, maxLevel), (), ())
};

}  // namespace

// Reads through a plain struct and copies the result back. The activateWith and deactivateAfter
// conditions are not part of that struct and stay as they were.
void FieldCodec<tamrows::client::CharacterChatter::SceneChatter>::Read(const boost::json::value& json,
                                                                       tamrows::client::CharacterChatter::SceneChatter& out,
                                                                       ReadContext& context) {
    // Starts from the current values, so a field that ReadValue leaves alone is written back
    // unchanged. The values are matched by position and must follow the member order of
    // SceneChatterFields.
    SceneChatterFields fields{out.id,       out.text,      out.chatterPriority, out.chatterScript,
                              out.chatterAnimation, out.relations, out.minLevel,       out.maxLevel};
    ReadValue(json, fields, context);
    out.id = fields.id;
    // A null text keeps the line's existing one, because the forwarders need an object behind
    // text.
    if (fields.text != nullptr) out.text = std::move(fields.text);
    out.chatterPriority = fields.priority;
    out.chatterScript = std::move(fields.script);
    out.chatterAnimation = fields.animation;
    out.relations = fields.relations;
    out.minLevel = fields.minLevel;
    out.maxLevel = fields.maxLevel;
}

}  // namespace engine::content
