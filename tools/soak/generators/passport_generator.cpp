// The passport's requests: an exercise of a started passport completed once, and the passport
// finished.
#include "shared/configs/catalog/progression/passport.h"
#include "shared/modules/progression/passport.h"
#include "tools/soak/generators/module_generators.h"
#include "tools/soak/generators/moves.h"

namespace tamrows::soak {

namespace {

using modules::Passport;

// The passport list is read once, when the moves are built, and each move keeps its own copy of
// it. With no passports the function returns no moves, so neither draw below meets an empty list.
std::vector<Move> PassportMoves() {
    const auto passports = configs::GameData::All<configs::PassportData>();
    std::vector<Move> moves;
    if (passports.empty()) return moves;
    moves.push_back([passports](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& passport = PickOf(context, passports);
        // A passport without elements has no exercise to draw, so this yields no candidate at all
        // rather than one marked as not fitting.
        if (passport->elements.empty()) return std::nullopt;
        Passport::CompleteExercise complete;
        complete.passportData = passport;
        complete.exercise = PickOf(context, passport->elements);
        const Passport& module = Stored<Passport>(context, "Passport");
        const configs::PassportProgress* record = module.GetProgress(passport.get());
        // The null test comes first because a passport may have no record yet. With exercises A, B
        // and C and A already completed, drawing A gives false and drawing B gives true while the
        // passport is active.
        const bool open = record && record->state == configs::PassportState::Active &&
                          std::find(record->completedExercises.begin(), record->completedExercises.end(), complete.exercise) ==
                              record->completedExercises.end();
        return Fits(complete, open);
    });
    moves.push_back([passports](GeneratorContext& context) -> std::optional<Candidate> {
        const auto& passport = PickOf(context, passports);
        Passport::Finish finish;
        finish.passportData = passport;
        const Passport& module = Stored<Passport>(context, "Passport");
        // A passport already finished fits without a chance draw; one in another state fits in 5
        // draws of 100.
        const configs::PassportProgress* record = module.GetProgress(passport.get());
        // Finished rarely: a finished passport completes no more exercises.
        return Fits(finish, record != nullptr && (record->state == configs::PassportState::Finished || context.Chance(5)));
    });
    return moves;
}

}  // namespace

std::unique_ptr<ModuleGenerator> MakePassportGenerator() { return std::make_unique<MovesGenerator>("Passport", 3, PassportMoves()); }

}  // namespace tamrows::soak
