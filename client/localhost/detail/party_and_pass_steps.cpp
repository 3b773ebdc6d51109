#include "client/localhost/detail/party_and_pass_steps.h"

#include <algorithm>
#include <memory>

#include "client/localhost/detail/payment_steps.h"
#include "client/localhost/detail/stored_modules.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/progression/characters.h"
#include "shared/configs/catalog/progression/passport.h"
#include "shared/modules/progression/passport.h"
#include "shared/modules/progression/relations.h"
#include "shared/modules/progression/season_pass.h"

namespace tamrows::client::detail {

namespace {

// The sample content's first character and its passport with the opening exercise (component 1).
constexpr korv::ItemId kMira = static_cast<korv::ItemId>(20745);
constexpr korv::ItemId kPassport = static_cast<korv::ItemId>(20747);
constexpr korv::FileId kOpeningExercise{1};

modules::Relations StoredRelations(const korv::ProfileData& profile) { return ReadModule<modules::Relations>(profile, "Relations"); }

bool PartyRunning(const korv::ProfileData& profile) { return StoredRelations(profile).partyWithCharacter != nullptr; }

// What `ask` answers of the stored record of the sample passport (null before its start); the
// module read stays alive for the call.
template <class TAsk>
bool AskPassport(const korv::ProfileData& profile, TAsk ask) {
    const auto passports = ReadModule<modules::Passport>(profile, "Passport");
    return ask(passports.GetProgress(configs::GameData::Get<configs::PassportData>(kPassport).get()));
}

// A party with Mira once her relations started (the only party a profile plays), its progress and
// its end as Good.
void AddPartySteps(std::vector<ScriptCommand>& script) {
    modules::Relations::StartParty start;
    start.character = configs::GameData::Get<configs::CharacterRelationsData>(kMira);
    script.push_back(ScriptCommand::Of("start a party with Mira", start));
    script.back().applies = [mira = start.character](const korv::ProfileData& profile) {
        const auto relations = StoredRelations(profile);
        return relations.lastPartyTime.IsNull() && relations.Find(*mira) != nullptr;
    };

    modules::Relations::UpdatePartyProgress progress;
    progress.result = configs::PartyCompleteResult::Medium;
    script.push_back(ScriptCommand::Of("report the party's progress", progress));
    script.back().applies = [](const korv::ProfileData& profile) {
        const auto relations = StoredRelations(profile);
        return relations.partyWithCharacter && relations.currentPartyResult != configs::PartyCompleteResult::Medium;
    };

    modules::Relations::FinishParty finish;
    finish.completeResult = configs::PartyCompleteResult::Good;
    script.push_back(ScriptCommand::Of("finish the party", finish));
    script.back().applies = PartyRunning;
}

// The season's ticket while the season runs and its regular pass has no ticket; the passport while
// it is started and not bought; then the bought passport's opening exercise.
void AddPassPurchaseSteps(std::vector<ScriptCommand>& script) {
    script.push_back(AnnounceStep("announce the season ticket", "seasonpass.ticket", [](const korv::ProfileData& profile) {
        const auto pass = ReadModule<modules::SeasonPass>(profile, "SeasonPass");
        const auto regular = pass.currentStartup ? pass.currentStartup->RegularSeasonPass() : nullptr;
        const configs::SeasonPassProgress* record = regular ? pass.GetProgress(*regular) : nullptr;
        return record && !record->isPaidActive && StoredNow(profile) < pass.endTime;
    }));
    script.push_back(PayStep("buy the season ticket", "seasonpass.ticket"));

    script.push_back(AnnounceStep("announce the passport", "passport.unlock", [](const korv::ProfileData& profile) {
        return AskPassport(profile, [](const configs::PassportProgress* record) {
            return record && record->state == configs::PassportState::Started;
        });
    }));
    script.push_back(PayStep("buy the passport", "passport.unlock"));

    const auto passport = configs::GameData::Get<configs::PassportData>(kPassport);
    modules::Passport::CompleteExercise complete;
    complete.passportData = passport;
    complete.exercise = (*passport)[kOpeningExercise];
    script.push_back(ScriptCommand::Of("complete the passport's opening exercise", complete));
    script.back().applies = [exercise = complete.exercise](const korv::ProfileData& profile) {
        return AskPassport(profile, [&exercise](const configs::PassportProgress* record) {
            if (!record || record->state != configs::PassportState::Active) return false;
            const auto& done = record->completedExercises;
            return std::find(done.begin(), done.end(), exercise) == done.end();
        });
    };
}

}  // namespace

void AddPartyAndPassSteps(std::vector<ScriptCommand>& script) {
    AddPartySteps(script);
    AddPassPurchaseSteps(script);
}

}  // namespace tamrows::client::detail
