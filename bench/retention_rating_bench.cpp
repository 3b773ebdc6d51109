// Filling the rating screen's rows from a fetched group of 200 players (the player's among them):
// each row's payload unpacked, its place, score, level and name, its awards and place art, against
// setting the same rows' place, score and nick texts directly. Both run on the same built rows of
// the tests' rating stage, so the ratio is what a row's binding adds over writing its texts.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "client/features/retention/prompts/tests/support/rating_stage.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/widgets/tests/support/widget_world.h"
#include "shared/localization/lstring_values.h"
#include "shared/modules/events/ratings.h"
#include "shared/modules/social/roleplaying.h"

namespace {

namespace client = tamrows::client;
namespace testing = tamrows::client::testing;

struct RatingBenchStage {
    RatingBenchStage() {
        tamrows::IEconomyBalance::SetCurrent(balance);
        profile.Add(ratings);
        profile.Add(roleplaying);
        ratings.rating = testing::RatingStageRating();
        ratings.leaderboardId = "ratings.1.1";
        screen = &testing::BuildRatingScreen(world.gui, art);
        group = testing::RatingStageGroup(200, 57);
        screen->FillRows(group);
        rows = screen->Rows();
    }
    std::shared_ptr<testing::WidgetBalance> balance = std::make_shared<testing::WidgetBalance>();
    testing::ScreenWorld world;
    testing::WidgetProfile profile;
    tamrows::modules::Ratings ratings;
    tamrows::modules::Roleplaying roleplaying;
    testing::RatingStageArt art;
    client::RatingScreen* screen = nullptr;
    tamrows::configs::LeaderboardResponse group;
    std::vector<client::LeaderboardElement*> rows;
};

RatingBenchStage& Stage() {
    static RatingBenchStage* stage = new RatingBenchStage();
    return *stage;
}

void BM_FillRatingRows(benchmark::State& state) {
    RatingBenchStage& stage = Stage();
    for (auto _ : state) {
        stage.screen->FillRows(stage.group);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillRatingRows);

void BM_SetRowTexts(benchmark::State& state) {
    RatingBenchStage& stage = Stage();
    const std::vector<tamrows::configs::LeaderboardUser>& users = stage.group.result;
    for (auto _ : state) {
        for (std::size_t i = 0; i < stage.rows.size(); ++i) {
            client::LeaderboardElement& row = *stage.rows[i];
            row.place->SetText(std::make_shared<korv::localization::Lint>(static_cast<std::int32_t>(i + 1)));
            row.score->SetText(std::make_shared<korv::localization::Lint>(users[i].score));
            row.nickname->SetText(std::make_shared<korv::localization::Lprimitive>("Nick " + std::to_string(i + 1)));
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SetRowTexts);

}  // namespace

// pair: retention_rating_rows BM_FillRatingRows BM_SetRowTexts 3
