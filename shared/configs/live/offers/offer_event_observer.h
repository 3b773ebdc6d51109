#pragma once

namespace tamrows::configs {

class OfferInfo;

// Marks an offer that observes module events of type T while its record is Active. The Offers
// module hands every event of that type raised within a request to each such offer with its
// record and the request's shared changed flag; the offer sets `changed` when it changed the
// profile. Configs stay read-only, so the handler is const. Profile thread, inside the raising
// request.
template <class T>
class IOfferEventObserver {
public:
    virtual ~IOfferEventObserver() = default;
    virtual void Event(const T& data, OfferInfo& state, bool& changed) const = 0;
};

}  // namespace tamrows::configs
