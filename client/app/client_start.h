#pragma once

#include <memory>

#include "engine/host/host.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The client's one start-up registration on a host, before its first frame: the content types
// (the bundler's and the start-up's asset kinds, each decoded through its JSON reader, and the
// world's and the GUI's component types) and the start hooks: before the first scene loads,
// pre-initialisation (then the GUI context over the host is installed and local storage is
// loaded); after it, the first initialisation sequence, whose task the returned holder keeps,
// and the ad-mediation mediator's EnableMediator.
// Main thread.
std::shared_ptr<korv::Task<void>> RegisterClientStart(engine::host::Host& host);

}  // namespace tamrows::client
