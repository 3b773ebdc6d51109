#pragma once

#include <optional>
#include <string>
#include <utility>

#include "shared/localization/ilkey.h"
#include "shared/localization/lstring.h"

namespace tamrows {

// A localization key whose text may change while it is shown: a notifying string that is its own
// key. Like every LMutString it lives in a std::shared_ptr. Its members are the generate flag (set
// after construction), the key text and the placeholder (the source-language text); how the text
// renders is the key kind's business. Main thread for key changes and subscriptions.
class LMutKey : public korv::localization::LMutString, public korv::localization::ILkey {
public:
    std::optional<std::string> key() const override { return key_; }
    void SetKey(std::optional<std::string> key) override { key_ = std::move(key); }
    const std::string& placeholder() const { return placeholder_; }
    const std::string& debugValue() const override { return placeholder_; }
    void SetDebugValue(std::string value) override { placeholder_ = std::move(value); }
    // True when the generate flag is set or the key has no key text: a key without text is
    // always named by the static key pass, whatever the flag says.
    bool generate() const override { return generate_ || !key_; }
    // The generate flag itself.
    bool generateFlag() const { return generate_; }
    void SetGenerate(bool value) { generate_ = value; }
    // True when the key text is none or empty.
    bool empty() const override { return !key_ || key_->empty(); }

protected:
    LMutKey() = default;
    explicit LMutKey(std::string placeholder) : placeholder_(std::move(placeholder)) {}

private:
    bool generate_ = true;
    std::optional<std::string> key_;
    std::string placeholder_;
};

}  // namespace tamrows
