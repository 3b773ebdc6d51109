#pragma once

#include <atomic>
#include <optional>
#include <cstdint>
#include <string>
#include <utility>

#include "shared/runtime/host_contract.h"

namespace quarnel::zeph {

// Local play's file links: each call names a fresh file "support-logs-<n>.zip" (n counting from 1
// per object) under the base the host was given, and answers the pair (base + "/upload/" + name,
// base + "/files/" + name). Stores nothing; the upload goes to whatever serves the base. Any
// thread.
class S3FileLinksStub final : public korv::IS3FileLifetimeManager {
public:
    // `base`: an http or https address without a trailing "/" (one given is dropped).
    explicit S3FileLinksStub(std::string base);

    korv::Task<std::pair<std::string, std::string>> GenerateUploadAndDownloadFileLinks(
        korv::CancellationToken cancellation) override;

    const std::string& base() const { return base_; }

private:
    std::string base_;
    std::atomic<std::int64_t> issued_{0};
};

// Registers an S3FileLinksStub under `base` with the local services, or with none removes the
// registration (the file-link service is then missing, as it is by default). Start-up thread.
void UseLocalFileLinks(const std::optional<std::string>& base);

}  // namespace quarnel::zeph
