#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shared/localization/lstring.h"

namespace korv::localization {

// A fixed text shown unchanged in every language.
class Lprimitive final : public LString {
public:
    explicit Lprimitive(std::optional<std::string> value) : value(std::move(value)) {}
    std::optional<std::string> Text() const override { return value; }
    const ILkey* keySource() const override { return nullptr; }
    bool empty() const override { return !value || value->empty(); }

    std::optional<std::string> value;
};

// An integer shown with its digits grouped by three ("1 234").
class Lint : public LString {
public:
    explicit Lint(std::int32_t value) : value(value) {}

    // The shared instances for 0 and 1.
    static const std::shared_ptr<Lint>& Zero();
    static const std::shared_ptr<Lint>& One();
    // The number format "n" without decimals: groups of three separated by one plain space, a
    // leading minus sign for negative numbers.
    static std::string FormatInt(std::int32_t value);

    std::optional<std::string> Text() const override { return FormatInt(value); }
    const ILkey* keySource() const override { return nullptr; }
    bool empty() const override { return false; }

    std::int32_t value;
};

// A count shown capped at a maximum, with "+" behind the maximum when the value exceeds it.
class LintMax final : public Lint {
public:
    LintMax(std::int32_t value, std::int32_t max) : Lint(value), max(max) {}
    std::optional<std::string> Text() const override;

    std::int32_t max;
};

// A float in its shortest general text form with a decimal point.
class Lfloat final : public LString {
public:
    explicit Lfloat(float value) : value(value) {}
    std::optional<std::string> Text() const override;
    const ILkey* keySource() const override { return nullptr; }
    bool empty() const override { return false; }

    float value;
};

// A string with fixed texts glued to either end. Decorations never nest: appending to or
// prepending before a decorated string extends its own prefix or suffix.
class LStringDecorated final : public LString {
public:
    LStringDecorated(std::optional<std::string> prefix, LStringPtr source, std::optional<std::string> suffix)
        : prefix(std::move(prefix)), suffix(std::move(suffix)), source(std::move(source)) {}

    // `str` followed by the character (a code point, written as UTF-8).
    static std::shared_ptr<LStringDecorated> Append(const LStringPtr& str, char32_t value);
    // The character followed by `str`.
    static std::shared_ptr<LStringDecorated> Prepend(const LStringPtr& str, char32_t value);

    // Prefix, source text and suffix; without a source only the decorations are written.
    std::optional<std::string> Text() const override;
    Subscription Subscribe(const std::shared_ptr<ILStringListener>& listener) override;
    void Unsubscribe(const ILStringListener* listener) override;
    const ILkey* keySource() const override { return source ? source->keySource() : nullptr; }
    bool empty() const override { return !source || source->empty(); }

    std::optional<std::string> prefix;
    std::optional<std::string> suffix;
    LStringPtr source;

private:
};

// `str` + character and character + `str`.
LStringPtr operator+(const LStringPtr& str, char32_t value);
LStringPtr operator+(char32_t value, const LStringPtr& str);

}  // namespace korv::localization
