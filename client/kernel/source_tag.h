#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/framework/core/config_ids.h"
#include "shared/profile/source_tag.h"

namespace tamrows::client {

// The plain analytics source of a spend or purchase whose source is no config item.
class SourceTag final : public ISourceTag {
public:
    SourceTag(std::string type, korv::ItemId id = korv::ItemId::None, std::int32_t extra = 0)
        : type_(std::move(type)), id_(id), extra_(extra) {}
    std::optional<std::string> sourceType() const override { return type_; }
    std::int32_t sourceId() const override { return static_cast<std::int32_t>(id_); }
    std::int32_t sourceExtra() const override { return extra_; }

private:
    std::string type_;
    korv::ItemId id_;
    std::int32_t extra_;
};

}  // namespace tamrows::client
