#pragma once

namespace korv::localization {

// Everything that renders again when the text of something it follows changes (a localized
// string, or the current locale). Called on the main thread.
class ILStringListener {
public:
    virtual ~ILStringListener() = default;
    // The text of a followed string (or the locale) has changed.
    virtual void LstringChange() = 0;
};

}  // namespace korv::localization
