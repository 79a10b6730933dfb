/*
 * Checks the "payments" object and copies it into the settings. Unknown names are rejected first,
 * then each known setting is handled in turn; one that is absent keeps the value it had. Errors
 * are returned as text, and an empty text means success. Settings are written as they pass, so
 * after an error the earlier ones have already changed and the result should not be used.
 */
#include "server/payments/PaymentSettings.h"

#include <limits>

namespace server {

namespace {

using nlohmann::json;

// Takes whole numbers only, so 8.0 is refused although its value fits. The type test must come
// first, because get would throw on a text.
bool IsInt(const json& value, long long min, long long max) {
    return value.is_number_integer() && value.get<long long>() >= min && value.get<long long>() <= max;
}

// Returns the error text, empty when all is well. An absent key leaves `out` alone, while an empty
// text is accepted and stores an empty key, which the payment endpoints treat as not set.
std::string ReadKey(const json& object, const char* key, std::string& out) {
    if (!object.contains(key)) return {};
    const json& value = object.at(key);
    if (!value.is_string() || (!value.get<std::string>().empty() && value.get<std::string>().size() < 16)) {
        return std::string("setting \"payments.") + key + "\" must be empty or a text of at least 16 characters";
    }
    out = value.get<std::string>();
    return {};
}

}  // namespace

std::string ParsePaymentSettings(const json& object, PaymentSettings& payments) {
    // Cents and item ids are stored in 32 bits, so this bound keeps the later narrowing from
    // changing a value.
    constexpr long long kMaxCents = std::numeric_limits<std::int32_t>::max();
    // A misspelled name stops the parse; otherwise the default would stay in force without notice.
    for (const auto& [key, value] : object.items()) {
        if (key != "storeKey" && key != "providerKey" && key != "minimumAge" && key != "bands" &&
            key != "itemPack") {
            return "unknown setting \"payments." + key + "\"";
        }
    }
    if (std::string error = ReadKey(object, "storeKey", payments.storeKey); !error.empty()) return error;
    if (std::string error = ReadKey(object, "providerKey", payments.providerKey); !error.empty()) return error;
    if (object.contains("minimumAge")) {
        if (!IsInt(object.at("minimumAge"), 0, 150)) return "setting \"payments.minimumAge\" must be an age";
        payments.minimumAge = object.at("minimumAge").get<int>();
    }
    if (object.contains("bands")) {
        const json& bands = object.at("bands");
        const char* shape =
            "setting \"payments.bands\" must be a list of {\"fromAge\", \"singleCents\", \"monthlyCents\"} "
            "by rising age";
        if (!bands.is_array()) return shape;
        // Collected apart and moved in at the end, so the defaults are replaced as a whole. An
        // empty list is accepted, and then CheckPaymentLimits finds no band and refuses those it
        // checks by age.
        std::vector<PaymentBand> read;
        for (const json& band : bands) {
            // Presence is tested before at(), which throws on a missing key. Ages must rise
            // strictly: 8 then 16 passes, 16 then 16 does not, because CheckPaymentLimits relies
            // on the order.
            if (!band.is_object() || !band.contains("fromAge") || !band.contains("singleCents") ||
                !band.contains("monthlyCents") || !IsInt(band.at("fromAge"), 0, 150) ||
                !IsInt(band.at("singleCents"), 0, kMaxCents) || !IsInt(band.at("monthlyCents"), 0, kMaxCents) ||
                (!read.empty() && band.at("fromAge").get<int>() <= read.back().fromAge)) {
                return shape;
            }
            read.push_back({band.at("fromAge").get<int>(), band.at("singleCents").get<std::int32_t>(),
                            band.at("monthlyCents").get<std::int32_t>()});
        }
        payments.bands = std::move(read);
    }
    if (object.contains("itemPack")) {
        const json& pack = object.at("itemPack");
        const char* shape = "setting \"payments.itemPack\" must be a list of {\"itemid\", \"num\"} above 0";
        if (!pack.is_array()) return shape;
        std::vector<ItemRecord> items;
        for (const json& item : pack) {
            // At least one piece of each item, and at most 1048576.
            if (!item.is_object() || !item.contains("itemid") || !item.contains("num") ||
                !IsInt(item.at("itemid"), 1, kMaxCents) || !IsInt(item.at("num"), 1, 1 << 20)) {
                return shape;
            }
            items.push_back({item.at("itemid").get<std::int32_t>(), item.at("num").get<std::int32_t>()});
        }
        payments.itemPack = std::move(items);
    }
    return {};
}

}  // namespace server
