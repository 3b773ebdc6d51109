#pragma once

#include "shared/localization/locale.h"

namespace korv::localization {

// The source language's locale with the three-form plural rule (1, 21 -> 0; 2-4, 22-24 -> 1;
// 0, 5-20, 25-30 -> 2; negative counts -> 2); two forms split 1 from the rest; other form counts
// always take form 0.
class RussianLocale final : public Locale {
public:
    using Locale::Locale;
    int GetCountableFormInner(int count, int formsCount) const override;
};

}  // namespace korv::localization
