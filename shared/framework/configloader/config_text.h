#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace korv {

// A read-only text field of a config object. Loaded from a packed configuration it views the text
// its loaded set keeps (ConfigLoadResult::texts), so loading it allocates nothing; set by code or
// by the tools it holds a text of its own, shared by its copies. A loaded one is valid while its
// loaded set is, which is as long as the object holding it belongs to that set (the config
// provider keeps the whole set alive while any of its items is held). Null and empty are one value
// here; std::optional<ConfigText> keeps them apart.
class ConfigText {
public:
    ConfigText() = default;
    ConfigText(std::string text) : own_(std::make_shared<const std::string>(std::move(text))), view_(*own_) {}
    ConfigText(const char* text) : ConfigText(std::string(text)) {}

    // A text that views `text` without copying it; `text` must outlive every copy.
    static ConfigText Viewing(std::string_view text) noexcept {
        ConfigText result;
        result.view_ = text;
        return result;
    }

    std::string_view view() const noexcept { return view_; }
    operator std::string_view() const noexcept { return view_; }
    std::string str() const { return std::string(view_); }
    bool empty() const noexcept { return view_.empty(); }
    std::size_t size() const noexcept { return view_.size(); }

    friend bool operator==(const ConfigText& a, const ConfigText& b) noexcept { return a.view_ == b.view_; }
    friend bool operator==(const ConfigText& a, std::string_view b) noexcept { return a.view_ == b; }
    // Exact matches, so a comparison with a text of another kind does not weigh two conversions.
    friend bool operator==(const ConfigText& a, const std::string& b) noexcept { return a.view_ == b; }
    friend bool operator==(const ConfigText& a, const char* b) noexcept { return a.view_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const ConfigText& text) { return out << text.view_; }

private:
    // Declared before view_, which points into it when it is set.
    std::shared_ptr<const std::string> own_;
    std::string_view view_;
};

}  // namespace korv
