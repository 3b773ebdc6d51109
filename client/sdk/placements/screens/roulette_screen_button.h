#pragma once

#include <boost/describe/class.hpp>

#include "client/gui/core/button_click_listener.h"
#include "engine/core/scene_object.h"

namespace tamrows::client {

// Opens the ad roulette when the Button on its object is pressed: the sample main screen's entry
// to the roulette until the bank's card opens it. Main thread.
class RouletteScreenButton : public engine::core::Component {
public:
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(RouletteScreenButton, (), (), (), ())

private:
    ButtonClickListener click_;
};

}  // namespace tamrows::client
