#include "shared/localization/russian_locale.h"

namespace korv::localization {

int RussianLocale::GetCountableFormInner(int count, int formsCount) const {
    if (formsCount == 2) {
        return count == 1 ? 0 : 1;
    }
    if (formsCount != 3) {
        return 0;
    }
    if (count < 0) {
        return 2;
    }
    const int hundreds = count % 100;
    if (hundreds >= 5 && hundreds <= 19) {
        return 2;
    }
    const int tens = count % 10;
    if (tens == 1) {
        return 0;
    }
    if (tens >= 2 && tens <= 4) {
        return 1;
    }
    return 2;
}

}  // namespace korv::localization
