#pragma once

#include <memory>
#include <string>

#include "shared/framework/core/shared_logic_exception.h"
#include "shared/profile/scene_id.h"

namespace tamrows::configs {

class SceneData;

// A request named a scene object that is not of the kind the rule works on (error type
// InvalidObject, 2006): "Object is not an " followed by the expected kind. Keeps the scene and the
// object id for the log.
class InvalidObjectException : public korv::SharedLogicException {
public:
    InvalidObjectException(std::shared_ptr<SceneData> sceneData, SceneId objectId, const std::string& kind)
        : korv::SharedLogicException(korv::ErrorType::InvalidObject, "Object is not an " + kind),
          scene(std::move(sceneData)),
          id(objectId) {}

    std::shared_ptr<SceneData> scene;
    SceneId id;
};

}  // namespace tamrows::configs
