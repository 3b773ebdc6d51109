#include "client/features/retention/chores/start_up_popups.h"

namespace tamrows::client {

// Stand-ins until the popups are written here: each shows nothing.
korv::Task<void> SmallSystems::ShowNewVersion::ShowScreen() { co_return; }
korv::Task<void> SmallSystems::ClaimUpdateRewards::ShowScreen() { co_return; }
korv::Task<void> SmallSystems::CollectOneTimeReward::ShowScreen() { co_return; }
korv::Task<void> SmallSystems::AcceptAdminIAPAward::ShowScreen() { co_return; }
korv::Task<void> SmallSystems::AcceptAdminAward::ShowScreen() { co_return; }
korv::Task<void> SmallSystems::AcceptXsollaPayment::ShowScreen() { co_return; }
korv::Task<void> SmallSystems::CompletePendingParty::ShowScreen() { co_return; }
void SmallSystems::MeetCharacterAwaiter::Activate() { AutoScreens::ShowLater(shared_from_this()); }
korv::Task<void> SmallSystems::MeetCharacterAwaiter::ShowScreen() { co_return; }
korv::Task<void> SmallSystems::ExitNpeMode::ShowScreen() { co_return; }

}  // namespace tamrows::client
