#include "client/features/retention/chores/small_systems.h"

namespace tamrows::client {

// Stand-ins until the device, debug-line and news chores are written here.
void SmallSystems::InitQuality() {}
bool SmallSystems::IsLowQuality() { return false; }
void SmallSystems::InitPlayServices() {}
void SmallSystems::OnSDebugChanged() {}
configs::ClientNews SmallSystems::CreateFakeNews(FakeNewsType) { return configs::ClientNews(); }

}  // namespace tamrows::client
