#include "client/network/contract/profile_files.h"

#include <fstream>
#include <string>
#include <system_error>

#include "client/network/contract/detail/atomic_file.h"
#include "client/network/contract/helpers.h"
#include "shared/framework/core/system_errors.h"

namespace quarnel::zeph {

ProfileFiles::ProfileFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}

bool ProfileFiles::IsValidPlayerId(std::string_view playerId) noexcept {
    if (playerId.empty() || playerId.size() > MAX_PLAYER_ID_LENGTH) {
        return false;
    }
    for (const char c : playerId) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

std::filesystem::path ProfileFiles::GetPath(std::string_view playerId) const {
    if (!IsValidPlayerId(playerId)) {
        throw korv::ArgumentException("playerId", "A player id of a profile file may hold only letters, digits, '-' "
                                                  "and '_' (1 to 200 characters): '" + std::string(playerId) + "'.");
    }
    return directory_ / (std::string(playerId) + std::string(EXTENSION));
}

bool ProfileFiles::Exists(std::string_view playerId) const { return std::filesystem::is_regular_file(GetPath(playerId)); }

void ProfileFiles::Save(const korv::ProfileData& profile) const {
    if (!profile.Id) {
        throw korv::ArgumentNullException("Id", "A profile without an id cannot be written.");
    }
    const std::filesystem::path path = GetPath(*profile.Id);
    detail::WriteFileAtomically(path, Helpers::SerializeProfileData(profile));
}

std::shared_ptr<korv::ProfileData> ProfileFiles::Load(std::string_view playerId) const {
    const std::filesystem::path path = GetPath(playerId);
    if (!std::filesystem::exists(path)) {
        return nullptr;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::filesystem::filesystem_error("cannot open the profile file", path,
                                                std::make_error_code(std::errc::permission_denied));
    }
    return Helpers::DeserializeProfileData(file);
}

}  // namespace quarnel::zeph
