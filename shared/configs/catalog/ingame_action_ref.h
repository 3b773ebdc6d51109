#pragma once

#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/data_asset.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {

// A client action that configs can point at (for example to run when a notification opens). The
// concrete actions are client classes.
class IngameActionRef : public korv::DataAsset {
public:
    // The action's route, a path-like name.
    virtual std::string Route() const = 0;
    // The names of the action's parameters, in order; none in the base.
    virtual std::vector<std::string> ParameterNames() const { return {}; }
    // Runs the action.
    virtual korv::Task<void> ExecuteBase(const std::vector<std::string>& paramValues) = 0;
    // Reports the start of the action to analytics.
    virtual void SendEvent(const std::string& name, const std::string& url) = 0;

    // The URL "<route>?" with "name=value" pairs joined by "&". Fewer values than names throw
    // IndexOutOfRangeException.
    std::string BuildUrl(const std::vector<std::string>& paramValues) const;
    // Builds the URL, logs "[IngameAction] Starting action '<url>'", reports it with SendEvent
    // (asset name, URL) and returns ExecuteBase's task. Main thread.
    korv::Task<void> Run(const std::vector<std::string>& paramValues);

    BOOST_DESCRIBE_CLASS(IngameActionRef, (korv::DataAsset), (), (), ())
};

// The base of the client's tutorial scenarios that config fields hold.
class TutorialScenarioRef : public korv::DataAsset {
public:
    BOOST_DESCRIBE_CLASS(TutorialScenarioRef, (korv::DataAsset), (), (), ())
};

}  // namespace tamrows::configs

// Made once, in a source file of the library (see KORV_EXTERN_CONFIG_TYPE).
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::IngameActionRef)
KORV_EXTERN_CONFIG_TYPE(tamrows::configs::TutorialScenarioRef)
