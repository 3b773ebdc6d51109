#include "client/screens/home/hud/main_screen_quest_list.h"

namespace tamrows::client {

// Neutral stand-in definitions; the list's behaviour is built beside its tests.
void MainScreenQuestView::SetData(const std::shared_ptr<ExpeditionQuest>& quest) { quest_ = quest; }
void MainScreenQuestList::Refresh() {}

}  // namespace tamrows::client
