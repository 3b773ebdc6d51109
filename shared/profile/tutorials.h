#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include "shared/framework/core/timestamp.h"
#include "shared/runtime/module_request.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/framework/serialization/time_serializers.h"
#include "shared/profile/enum_array.h"

namespace tamrows {

// The tutorials that are met outside the scripted tutorial chain, one record each.
enum class SpecialTutorialType : std::int32_t {
    TimerGift = 0,
    GameFeelLeaderboard = 1,
};
BOOST_DESCRIBE_ENUM(SpecialTutorialType, TimerGift, GameFeelLeaderboard)

// How often a special tutorial was met, and when last.
struct TutorialInfo {
    std::int32_t times = 0;
    korv::Timestamp last;
    BOOST_DESCRIBE_CLASS(TutorialInfo, (), (times, last), (), ())
};

// The player's record of the special tutorials, one position per SpecialTutorialType. The
// profile's thread.
class Tutorials : public korv::Module<Tutorials> {
public:
    class EncounterTutorial;

    EnumArray<SpecialTutorialType, TutorialInfo> tutorialStatus;

    BOOST_DESCRIBE_CLASS(Tutorials, (), (tutorialStatus), (), ())
};

// The player met a special tutorial now: its count grows by one and its last time is now.
class Tutorials::EncounterTutorial : public korv::Module<Tutorials>::Request<> {
public:
    SpecialTutorialType tutorialType{};
    void Process(Tutorials& tutorials) override;
    BOOST_DESCRIBE_CLASS(EncounterTutorial, (korv::Module<Tutorials>::Request<>), (tutorialType), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::TutorialInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.valueType = true};
};
template <>
struct korv::SerializationTraits<tamrows::Tutorials> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
template <>
struct korv::SerializationTraits<tamrows::Tutorials::EncounterTutorial> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
