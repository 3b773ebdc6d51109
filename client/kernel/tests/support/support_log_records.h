#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tamrows::client::testing {

// How many records of a support log's text ("log.log") have the type letter and contain the part.
inline std::size_t SupportLogRecords(std::string_view log, char type, std::string_view part) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string_view::npos) end = log.size();
        const std::string_view line = log.substr(start, end - start);
        if (line.size() > 1 && line[0] == type && line[1] == '\t' && line.find(part) != std::string_view::npos) ++count;
        start = end + 1;
    }
    return count;
}

}  // namespace tamrows::client::testing
