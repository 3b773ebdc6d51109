#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/class.hpp>

#include "engine/content/content_types.h"
#include "engine/core/scene_object.h"

// Authored scripts of expected loading times and the component that holds the three the client
// runs. Main thread.
namespace tamrows::client {

// One loading sequence: named steps with the time (seconds from the sequence's start) at which
// each is expected to begin; progress is time divided by `length`.
struct LoadingProgressSequence {
    struct Marker {
        std::string name;
        float time = 0;
    };

    // Also the marker name a parent sequence uses for this one.
    std::string name;
    float length = 0;
    std::vector<Marker> markers;

    // The first marker with exactly that name: its time and the next marker's (its own for the
    // last); both 0 and false when there is none.
    bool TryFindMarker(std::string_view markerName, float& time, float& nextTime) const;
};
BOOST_DESCRIBE_STRUCT(LoadingProgressSequence::Marker, (), (name, time))
BOOST_DESCRIBE_STRUCT(LoadingProgressSequence, (), (name, length, markers))

// The sequences of the first start-up, of the connect-to-main-screen sequence and of a world scene
// load: a component of the boot scene, authored there. Creating one makes it the Instance;
// destroying the Instance clears it.
class LoadingProgressConfig : public engine::core::Component {
public:
    LoadingProgressConfig();
    ~LoadingProgressConfig();
    // A copy (an instantiated template) becomes the Instance too.
    LoadingProgressConfig(const LoadingProgressConfig& other);
    LoadingProgressConfig& operator=(const LoadingProgressConfig&) = delete;

    // The configuration created last, or null.
    static LoadingProgressConfig* Instance();

    LoadingProgressSequence initialLoading;
    LoadingProgressSequence repeatableLoading;
    LoadingProgressSequence sceneLoading;
};
BOOST_DESCRIBE_STRUCT(LoadingProgressConfig, (), (initialLoading, repeatableLoading, sceneLoading))

// Registers LoadingProgressConfig under its class name.
void RegisterLoadingProgressTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
