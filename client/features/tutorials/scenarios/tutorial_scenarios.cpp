/*
 * Turns the JSON record of the "TutorialScenarios" asset into an object and answers the questions
 * asked of it later. Loading stores only names, ids and GUIDs; the scenario and the character are
 * looked up in the loaded configs at each call, so the asset can be read before the configs are
 * there. The small readers at the top share one convention: a missing or null member gives a
 * default, and a value of the wrong kind throws a ContentError through Fail.
 */
#include "client/features/tutorials/scenarios/tutorial_scenarios.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <optional>

#include <boost/json.hpp>

#include "client/bundles/directory_bundle_loader.h"
#include "engine/content/content_error.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/live/expeditions/expedition_data.h"
#include "shared/configs/live/expeditions/quest_nodes.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/typed_module.h"

namespace tamrows::client {

namespace {

constexpr std::string_view kAsset = "TutorialScenarios";

[[noreturn]] void Fail(std::string_view member, std::string_view why) {
    throw engine::content::ContentError(std::string(kAsset) + ": " + std::string(member) + " " + std::string(why));
}

// Missing, null and "" all come back as empty text, so callers cannot tell them apart.
std::string TextOr(const boost::json::object& record, std::string_view member) {
    const boost::json::value* value = record.if_contains(member);
    if (value == nullptr || value->is_null()) return {};
    if (!value->is_string()) Fail(member, "must be a text");
    return std::string(value->as_string());
}

// Missing or null gives 0. A number written with a fraction or exponent, such as 2.0 or 1e3, is
// parsed as a double and refused even though its value is whole.
std::int32_t WholeOr(const boost::json::object& record, std::string_view member) {
    const boost::json::value* value = record.if_contains(member);
    if (value == nullptr || value->is_null()) return 0;
    std::int64_t whole = 0;
    if (value->is_int64()) {
        whole = value->as_int64();
    } else if (value->is_uint64() && value->as_uint64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        whole = static_cast<std::int64_t>(value->as_uint64());
    } else {
        Fail(member, "must be a whole number");
    }
    // The value is still 64 bits wide here, so 3000000000 is caught instead of being cut down by
    // the cast below.
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max()) {
        Fail(member, "is out of range");
    }
    return static_cast<std::int32_t>(whole);
}

// Logs a warning for each member of `record` that is not one of `known`: it is read past, so an
// author's misspelt member shows up rather than silently leaving its default.
void WarnUnknownScenarioMembers(const boost::json::object& record, std::string_view where,
                                std::initializer_list<std::string_view> known) {
    for (const auto& member : record) {
        if (std::find(known.begin(), known.end(), member.key()) != known.end()) continue;
        korv::Logger::Current().LogWarning(std::string(kAsset) + ": " + std::string(where) + "unknown field \"" +
                                           std::string(member.key()) + "\" is read past");
    }
}

// An asset GUID given as text; empty text: none.
std::optional<korv::Guid> GuidOr(const boost::json::object& record, std::string_view member) {
    const std::string text = TextOr(record, member);
    if (text.empty()) return std::nullopt;
    const std::optional<korv::Guid> guid = korv::Guid::TryParse(text);
    // Only an empty text means none; a malformed GUID stops the load.
    if (!guid) Fail(member, "must be an asset GUID");
    return guid;
}

// The scenario of that name held by a tutorial node or as a quest's start tutorial.
std::shared_ptr<TutorialScenario> HeldScenario(const configs::ExpeditionNode& node, const std::string& name) {
    std::shared_ptr<configs::TutorialScenarioRef> held;
    if (const auto* tutorial = dynamic_cast<const configs::ENodeTutorial*>(&node)) held = tutorial->tutorial;
    if (const auto* quest = dynamic_cast<const configs::ENodeQuest*>(&node)) held = quest->startTutorial;
    std::shared_ptr<TutorialScenario> scenario = AsTutorialScenario(held);
    // A scenario of another name counts as no match, so the caller's search goes on to the next
    // node.
    return scenario != nullptr && scenario->assetName == name ? scenario : nullptr;
}

}  // namespace

// Walks the nodes of all loaded expeditions and returns the first match, so if two nodes hold
// scenarios of the same name the earlier one wins. Nothing is cached: each call costs a full walk
// at worst, but follows the configs as they are now.
std::shared_ptr<TutorialScenario> TutorialScenarioByName::Get() const {
    if (assetName.empty() || configs::GameData::Provider() == nullptr) return nullptr;
    for (const std::shared_ptr<configs::ExpeditionData>& expedition : configs::GameData::All<configs::ExpeditionData>()) {
        for (const std::shared_ptr<configs::ExpeditionNode>& node : expedition->elements) {
            if (node == nullptr) continue;
            if (std::shared_ptr<TutorialScenario> scenario = HeldScenario(*node, assetName)) return scenario;
        }
    }
    return nullptr;
}

std::shared_ptr<configs::CharacterData> TutorialScenarios::nalanyPirate() const {
    if (nalanyPirateId == korv::ItemId::None || configs::GameData::Provider() == nullptr) return nullptr;
    return configs::GameData::As<configs::CharacterData>(nalanyPirateId, false);
}

// The count is checked before the cooldown, so with a limit of 3 and one showing on record the
// answer is false however long ago that was. The cooldown therefore decides only when the limit is
// 0 or less, or the tutorial has not been met yet.
bool TutorialScenarios::CanShow(const ShowLimit& limit, const TutorialInfo& info) {
    // Any positive limit allows the tutorial only until it has been met once.
    if (limit.showLimit >= 1 && info.times > 0) return false;
    if (limit.cooldown <= korv::Duration::Zero) return true;
    // In 64 bits: the timestamps' own sum wraps, and a long cooldown would read as long passed.
    const std::int64_t again = info.last.ToUnixTimeSeconds() + limit.cooldown.Seconds();
    // With `last` at 1000 and a cooldown of 3600 seconds, `again` is 4600: false at 4599, true
    // from 4600 on.
    return korv::Timestamp::Now().ToUnixTimeSeconds() >= again;
}

// The enum's value is the position in shownLimits, so the order of the list in the JSON matters: a
// type of value 2 takes the third entry.
bool TutorialScenarios::CanShowTutorial(SpecialTutorialType type) const {
    const std::size_t index = static_cast<std::size_t>(type);
    const TutorialInfo& info = korv::Module<Tutorials>::InstanceReadonly().tutorialStatus[type];
    return CanShow(shownLimits.at(index), info);
}

// Parsing with an error code instead of exceptions lets broken JSON surface as the same
// ContentError as a wrong member.
std::shared_ptr<TutorialScenarios> TutorialScenarios::FromJson(std::string_view text) {
    boost::json::error_code error;
    const boost::json::value root = boost::json::parse(text, error);
    if (error || !root.is_object()) Fail("(file)", "is not a JSON object");
    const boost::json::object& record = root.as_object();
    // "type" is listed although it is not read here, so that a record carrying it gives no
    // warning.
    WarnUnknownScenarioMembers(record, "", {"type", "name", "swampMinigameTutorial", "cartStartCutScene", "battlePassCutScene",
                                            "nalanyPirate", "pirateJingle", "shownLimits"});
    auto asset = std::make_shared<TutorialScenarios>();
    asset->assetName = TextOr(record, "name");
    asset->swampMinigameTutorial.assetName = TextOr(record, "swampMinigameTutorial");
    // Without a GUID the member keeps its default-constructed value; the same goes for the two
    // GUID members below.
    if (const auto guid = GuidOr(record, "cartStartCutScene")) asset->cartStartCutScene = configs::Cutscene(*guid);
    if (const auto guid = GuidOr(record, "battlePassCutScene")) asset->battlePassCutScene = configs::Cutscene(*guid);
    asset->nalanyPirateId = static_cast<korv::ItemId>(WholeOr(record, "nalanyPirate"));
    if (const auto guid = GuidOr(record, "pirateJingle")) asset->pirateJingle = AssetReference<AudioClip>(*guid);
    // A missing list leaves shownLimits empty, and CanShowTutorial then throws for any type.
    // Unlike the other members, an explicit null is refused here.
    if (const boost::json::value* limits = record.if_contains("shownLimits")) {
        if (!limits->is_array()) Fail("shownLimits", "must be a list");
        for (const boost::json::value& entry : limits->as_array()) {
            if (!entry.is_object()) Fail("shownLimits", "must hold objects");
            WarnUnknownScenarioMembers(entry.as_object(), "shownLimits: ", {"showLimit", "cooldown"});
            // An empty object still adds an entry, with a show limit of 0, which keeps the
            // positions of the entries after it.
            ShowLimit limit;
            limit.showLimit = WholeOr(entry.as_object(), "showLimit");
            limit.cooldown = korv::Duration(WholeOr(entry.as_object(), "cooldown"));
            asset->shownLimits.push_back(limit);
        }
    }
    return asset;
}

void RegisterTutorialScenariosAssetKind(quarnel::bundler::DirectoryBundleLoader& decoders) {
    // The loader hands over a parsed record, which is written back to text so that FromJson stays
    // the single way in, with the same checks and warnings.
    decoders.RegisterType(std::string(kAsset), [](const boost::json::object& record) {
        return quarnel::bundler::Asset::Of(TutorialScenarios::FromJson(boost::json::serialize(record)));
    });
}

}  // namespace tamrows::client
