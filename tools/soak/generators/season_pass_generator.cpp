// The season pass's requests besides the season's start, rewards and end (local play's script
// sends those): the tutorial and the notification marked shown, and the extra pass started once
// the regular pass is completed with its ticket.
#include "shared/modules/progression/season_pass.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::SeasonPass;

std::vector<Move> SeasonPassMoves() {
    std::vector<Move> moves;
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        return Fits(SeasonPass::TutorialShown{}, !Stored<SeasonPass>(context, "SeasonPass").tutorialShown);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        return Fits(SeasonPass::NotificationShown{}, !Stored<SeasonPass>(context, "SeasonPass").notificationShown);
    });
    moves.push_back([](GeneratorContext& context) -> std::optional<Candidate> {
        const SeasonPass& pass = Stored<SeasonPass>(context, "SeasonPass");
        const auto regular = pass.currentStartup ? pass.currentStartup->RegularSeasonPass() : nullptr;
        const configs::SeasonPassProgress* record = regular ? pass.GetProgress(*regular) : nullptr;
        const bool done = record && record->isPaidActive && record->points >= regular->TotalPoints() &&
                          pass.currentStartup->WhaleSeasonPass() != nullptr;
        return Fits(SeasonPass::StartExtra{}, pass.isExtraSeasonPassActive || done);
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakeSeasonPassGenerator() { return std::make_unique<MovesGenerator>("SeasonPass", 3, SeasonPassMoves()); }

}  // namespace tamrows::soak
