#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "shared/configs/catalog/config_reference_serializers.h"
#include "shared/configs/live/offers/offer_state.h"
#include "shared/configs/live/offers/purchase_data_serializer.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/any_object_wrapper.h"
#include "shared/runtime/game_item_base.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows::configs {

// The player's record of one offer, kept by the offers module under the offer and handed to the
// offer's rules, which alone give the kind-specific fields their meaning. The offers module
// completes it; the rules take this form. Inside requests on the profile's thread.
class OfferInfo {
public:
    // End of the sale while Active; time of the next activation while Hidden; time of the last
    // change otherwise.
    korv::Timestamp ends;
    OfferState state = OfferState::None;
    // The purchases on sale now (stored as purchase ids); null when the kind sells nothing.
    std::optional<std::vector<const IPurchaseData*>> purchases;
    // The version passed by the start-up.
    std::int32_t version = 0;
    // The purchase-group or segment index chosen at activation.
    std::int32_t group = 0;
    // The sleeping flag of the player's payment group, where the kind stores it.
    bool isSleeping = false;
    // The kind's step counter.
    std::int32_t variant = 0;
    // The style name passed by the start-up or chosen by the kind.
    std::optional<std::string> style;
    // The kind's accumulator.
    float f = 0;
    // How often the offer was started; kept when it is restarted.
    std::int32_t startCount = 0;
    // The kind's timer.
    korv::Timestamp t;
    // The kind's own state objects.
    korv::AnyObjectWrapper data;
    // The config that started the offer; null for none.
    std::shared_ptr<korv::GameItemOrComponent> starter;

    BOOST_DESCRIBE_CLASS(OfferInfo, (),
                         (ends, state, purchases, version, group, isSleeping, variant, style, f, startCount, t, data,
                          starter),
                         (), ())
};

}  // namespace tamrows::configs

template <>
struct korv::SerializationTraits<tamrows::configs::OfferInfo> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
