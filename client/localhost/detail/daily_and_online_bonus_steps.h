#pragma once

#include <vector>

#include "client/localhost/local_script.h"

namespace tamrows::client::detail {

// The daily and online bonus steps of the local script (before the season's end): the daily bonus
// reset while a bonus day was missed (a new account has never collected), the daily reward and the
// score count collected, the clock moved on to the next bonus day after the account's first
// collection, and the next day's reward and score count collected; the sample online bonus started
// once, its online time reported, its first step collected, its end waited for and the bonus
// finished (awarding the second step). Each applies only while it can, so a continued profile
// repeats none of what may happen once; a later bonus day's reward is collected again. Reads the
// sample configs.
void AddDailyAndOnlineBonusSteps(std::vector<ScriptCommand>& script);

}  // namespace tamrows::client::detail
