#pragma once

// The billing platform ids that travel in the Platform text fields of the billing records. The
// field is not restricted to these: other ids (for example "Samsung", "XSollaWebMarket") travel in
// it too.
namespace quarnel::billing {

struct BillingPlatforms {
    static constexpr const char* Fake = "fake";
    static constexpr const char* Google = "google";
    static constexpr const char* Ios = "ios";
    static constexpr const char* Huawei = "huawei";
    static constexpr const char* Amazon = "amazon";
    static constexpr const char* Microsoft = "microsoft";
    static constexpr const char* Yookassa = "yookassa";
};

}  // namespace quarnel::billing
