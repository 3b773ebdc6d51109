#pragma once

#include <memory>

#include "shared/contracts/partner_connector.h"

namespace quarnel::zeph {

// The partner edition's test identities in local play: always one adult, "Name" with the resident
// identity number "XXXXXXXXXXXXXXXXXX" and age 123, whatever is asked. Stateless, any thread.
class FakeRidsGeneratorStub final : public lorvane::IFakeRidsGeneratorClient {
public:
    korv::Task<std::shared_ptr<lorvane::GetRinResponse>> GetRids(std::int32_t count, lorvane::CharacterSet charset,
                                                                 CancellationToken cancellationToken) override;
};

}  // namespace quarnel::zeph
