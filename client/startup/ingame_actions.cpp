/*
 * Turns a text into either an opened web address or the run of an in-game action found by its
 * route. Init loads the actions in the background and fills the route table, so routes are unknown
 * until that load has ended. A text such as "route?name=value" is split and unescaped into values
 * ordered as the action's parameter names. Those values reach the action through Run, which
 * carries plain texts; RunWith keeps the originals beside them so that ExecuteBase can still tell
 * an absent value from an empty one. ExecuteBase then waits until popups are free before it calls
 * Execute.
 */
#include "client/startup/ingame_actions.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "client/bundles/catalog.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client {

namespace {

// An empty text counts as blank, so "route?" is treated as having no parameters.
bool IsBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Returns -1 for a character that is not a hex digit, which UrlUnescape takes as a sign to leave
// the percent sign as it is.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// Absent values become empty texts, which keeps each value at its position but loses the
// difference between the two.
std::vector<std::string> AsTexts(const ActionValues& values) {
    std::vector<std::string> texts;
    for (const auto& value : values) texts.push_back(value.value_or(std::string()));
    return texts;
}

}  // namespace

// Gives at least one piece, even for an empty text, so callers may read piece 0 unchecked; "a&&b"
// gives "a", "" and "b". The pieces are views into the text and must not outlive it.
std::vector<std::string_view> SplitPieces(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string UrlUnescape(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the percent sign: "%41" becomes 4 * 16 + 1 = 65, the letter
        // A, while a cut-off "%4" or a non-hex "%zz" is copied unchanged. A plus sign is not
        // turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                result.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        result.push_back(text[i]);
    }
    return result;
}

bool IsAbsoluteHttpAddress(std::string_view text) {
    std::size_t hostStart = 0;
    if (StartsWithNoCase(text, "https://")) {
        hostStart = 8;
    } else if (StartsWithNoCase(text, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    for (unsigned char c : text) {
        // Spaces, control characters and DEL are refused anywhere in the address, not just in the
        // host.
        if (c <= 0x20 || c == 0x7f) return false;
    }
    const std::size_t hostEnd = text.find_first_of("/?#", hostStart);
    std::string_view authority = text.substr(hostStart, hostEnd == std::string_view::npos ? std::string_view::npos : hostEnd - hostStart);
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    // A bracketed IPv6 host such as [::1] has colons of its own, so an authority with ']' is left
    // whole.
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) return false;
        authority = authority.substr(0, colon);
    }
    return !authority.empty();
}

IngameActionSeams& BaseIngameAction::Seams() {
    static IngameActionSeams seams;
    return seams;
}

korv::Task<void> BaseIngameAction::RunWith(const ActionValues& values) {
    // Kept before Run, whose texts show an absent value as empty; ExecuteBase picks the originals
    // up again.
    pendingValues_ = values;
    return Run(AsTexts(values));
}

korv::Task<void> BaseIngameAction::ExecuteBase(const std::vector<std::string>& paramValues) {
    // Keep this action alive across the awaits.
    const std::shared_ptr<BaseIngameAction> self = shared_from_this();
    ActionValues values;
    // Kept values are used only when their count matches the texts. Otherwise the texts are taken,
    // and every value then counts as present.
    if (pendingValues_ && pendingValues_->size() == paramValues.size()) {
        values = std::move(*pendingValues_);
    } else {
        values.assign(paramValues.begin(), paramValues.end());
    }
    // Moving the values out leaves the optional engaged, so it is cleared here for later runs.
    // This comes before the first wait, so values kept by another run during that wait are not
    // wiped.
    pendingValues_.reset();
    co_await Seams().waitPopupsFree();
    // Execute gets a reference to the local values, which stay alive in this coroutine until the
    // awaited task ends.
    co_await self->Execute(values);
}

void BaseIngameAction::SendEvent(const std::string& name, const std::string& url) {
    // A standard exception from reporting is logged and goes no further, so it cannot stop the
    // caller.
    try {
        auto request = std::make_shared<Status::SendEvent>();
        request->action = "IngameActionRun";
        request->detail = name;
        request->transactionId = url;
        korv::RequestClientExtensions::Run(*request);
    } catch (const std::exception& error) {
        korv::Logger::Current().LogException(error);
    }
}

korv::Task<void> BaseIngameAction::QueueSelf() {
    // An action without a priority is queued with 0. The action must be owned by a shared_ptr, as
    // shared_from_this requires. The completed task means queued, not shown.
    Seams().showLater(shared_from_this(), screenPriority().value_or(0));
    return korv::Task<void>::Completed();
}

void IngameActions::Init() {
    System<IngameActions>::Init();
    const auto catalogue = quarnel::bundler::Catalog::catalog();
    if (!catalogue) {
        korv::Logger::Current().LogError("[IngameActions] The resources catalogue is not loaded");
        return;
    }
    korv::Task<std::vector<std::shared_ptr<configs::IngameActionRef>>> loading =
        catalogue->template LoadAllInFolder<configs::IngameActionRef>(std::string(Prefix), false);
    // A weak reference lets the system be destroyed while the load still runs; the loaded actions
    // are then dropped.
    std::weak_ptr<IngameActions> weak = SharedInstance();
    // The task and the owner are parameters, not captures: parameters are stored in the coroutine,
    // while the lambda object is gone at the end of this statement.
    korv::Task<void> adding = [](korv::Task<std::vector<std::shared_ptr<configs::IngameActionRef>>> task, std::weak_ptr<IngameActions> owner)
        -> korv::Task<void> {
        try {
            const auto actions = co_await task;
            if (const auto system = owner.lock()) system->AddActions(actions);
        } catch (const std::exception& error) {
            korv::Logger::Current().LogException(error);
        }
    }(std::move(loading), weak);
    // The load goes on by itself; its end is logged or added above.
    (void)adding;
}

void IngameActions::AddActions(const std::vector<std::shared_ptr<configs::IngameActionRef>>& actions) {
    for (const auto& action : actions) {
        if (!action) continue;
        const std::string route = action->Route();
        // emplace does not overwrite, so the first action with a route stays and later ones are
        // only logged.
        if (!actionsByRoute_.emplace(route, action).second) {
            korv::Logger::Current().LogError("[IngameActions] Duplicate action with route '" + route + "'");
        }
    }
}

bool IngameActions::ParseAction(std::string_view text, std::shared_ptr<configs::IngameActionRef>& action,
                                ActionValues& values) const {
    // Cleared first, so a false result leaves a null action and no values.
    action.reset();
    values.clear();
    if (text.empty()) return false;
    const std::vector<std::string_view> parts = SplitPieces(text, '?');
    const auto found = actionsByRoute_.find(std::string(parts[0]));
    if (found == actionsByRoute_.end()) return false;
    action = found->second;
    const std::vector<std::string> names = action->ParameterNames();
    // Unset means the parameter was not given. "expedition?exp=a%20b" ends with "a b" for "exp"
    // and an unset "quest".
    values.assign(names.size(), std::nullopt);
    if (parts.size() < 2 || IsBlank(parts[1])) return true;
    for (std::string_view piece : SplitPieces(parts[1], '&')) {
        const std::vector<std::string_view> pair = SplitPieces(piece, '=');
        const auto name = std::find(names.begin(), names.end(), pair[0]);
        // Names the action does not declare are ignored. If a name is repeated, the last value
        // stays.
        if (name == names.end()) continue;
        // A name without '=' is stored as an empty text, so it still counts as given.
        values[static_cast<std::size_t>(name - names.begin())] = UrlUnescape(pair.size() > 1 ? pair[1] : std::string_view());
    }
    return true;
}

korv::Task<void> IngameActions::Run(const std::shared_ptr<configs::IngameActionRef>& action, const ActionValues& values) {
    // Only BaseIngameAction can keep absent values apart; other classes get the plain texts. The
    // action must not be null.
    if (auto* base = dynamic_cast<BaseIngameAction*>(action.get())) return base->RunWith(values);
    return action->Run(AsTexts(values));
}

korv::Task<void> IngameActions::OpenIngameAction(const std::string& text) {
    // A text starting with "http" is never looked up as a route, even when the address check
    // fails, so no route may begin that way.
    if (text.starts_with("http")) {
        if (IsAbsoluteHttpAddress(text)) {
            BaseIngameAction::Seams().openUrl(text);
        } else {
            korv::Logger::Current().LogError("[IngameActions] Not an absolute http address '" + text + "'");
        }
        return korv::Task<void>::Completed();
    }
    std::shared_ptr<configs::IngameActionRef> action;
    ActionValues values;
    if (!ParseAction(text, action, values)) {
        korv::Logger::Current().LogError("[IngameActions] Unknown action '" + text + "'");
        return korv::Task<void>::Completed();
    }
    return Run(action, values);
}

}  // namespace tamrows::client
