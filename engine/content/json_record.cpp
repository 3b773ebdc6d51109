/*
 * Turns the bytes of one file into a JSON value, checking size before parsing and nesting during
 * it, and reports each failure as a ContentError that starts with the file's name.
 */
#include "engine/content/json_record.h"

#include <boost/json/parser.hpp>

#include "engine/content/content_error.h"

namespace engine::content {

boost::json::value ParseContent(std::string_view bytes, std::string_view file, boost::json::storage_ptr storage) {
    const std::string name(file);
    if (bytes.size() > kMaxFileBytes) throw ContentError(name + ": the file is larger than the limit of 16 MiB");
    boost::json::parse_options options;
    options.max_depth = kMaxNesting;
    // Texts are checked one by one when read, so the error can name the field.
    options.allow_invalid_utf8 = true;
    boost::json::parser parser({}, options);
    // The storage has to be set before the write, since the parsed value is built in it.
    parser.reset(std::move(storage));
    boost::system::error_code error;
    // This write expects one complete document, so empty input or trailing text also sets the
    // error.
    parser.write(bytes.data(), bytes.size(), error);
    if (error == boost::json::error::too_deep) {
        throw ContentError(name + ": nesting is deeper than the limit of " + std::to_string(kMaxNesting) + " levels");
    }
    if (error) throw ContentError(name + ": not valid JSON: " + error.message());
    return parser.release();
}

}  // namespace engine::content
