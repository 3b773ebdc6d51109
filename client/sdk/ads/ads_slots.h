#pragma once

namespace engine::core {
class SceneObject;
}

namespace tamrows::client {

// Creates the ads controller and then the offer-wall front on the hidden global object (kept when
// already there: they live for the process) and fills the slots the rest of the client reads the
// ads through. Called once by the client program's pre-initialisation.
void CreateAdsControllers(engine::core::SceneObject& global);

// Fills the slots over the controllers' instances: the world objects' rewarded ads, the
// attribution layer's player id, the login's device check, the telemetry's ad facts, the support log's ads text and the main screen's offer
// wall listener. Each slot answers neutrally while no controller exists.
void InstallAdsSlots();

}  // namespace tamrows::client
