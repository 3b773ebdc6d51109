#include "shared/profile/game_events.h"

#include <utility>

namespace tamrows {
namespace {

GameEvents::TimepressingStartupSource& InstalledSource() {
    static GameEvents::TimepressingStartupSource source;
    return source;
}

}  // namespace

void GameEvents::SetTimepressingStartupSource(TimepressingStartupSource source) { InstalledSource() = std::move(source); }

std::optional<std::string> GameEvents::TimepressingStartupName(korv::ItemId scene) const {
    const TimepressingStartupSource& source = InstalledSource();
    return source ? source(*this, scene) : std::nullopt;
}

}  // namespace tamrows
