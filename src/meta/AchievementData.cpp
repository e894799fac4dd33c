// Reading the achievements' designer file strictly: a broken file is refused whole, with the
// file and the JSON path in the message, so a typo never shows up as a wrong reward.
#include "meta/AchievementData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentFile.h"
#include "state/StaticVariables.h"

namespace AchievementData {

namespace {
using Json = nlohmann::json;

// Always returns false, so a reader can report and fail in one statement. A message reads like
// "a.json: $.achievements[3].coins: expected a whole number"; a null `error` just drops it.
bool Fail(std::string* error, const std::string& name, const std::string& where, const std::string& what) {
    if (error) *error = fmt::format("{}: {}: {}", name, where, what);
    return false;
}

// A missing key is reported at the record's path, a bad value at the field's own path. `out` may
// already be overwritten when the empty check fails, which is harmless because Parse then discards
// the whole list.
bool ReadString(const Json& o, const char* key, std::string& out, const std::string& name,
                const std::string& where, std::string* error) {
    auto it = o.find(key);
    if (it == o.end()) return Fail(error, name, where, fmt::format("missing \"{}\"", key));
    if (!it->is_string()) return Fail(error, name, where + "." + key, "expected a string");
    out = it->get<std::string>();
    if (out.empty()) return Fail(error, name, where + "." + key, "must not be empty");
    return true;
}

bool ReadReward(const Json& o, const char* key, std::int32_t& out, const std::string& name,
                const std::string& where, std::string* error) {
    auto it = o.find(key);
    if (it == o.end()) return Fail(error, name, where, fmt::format("missing \"{}\"", key));
    // The JSON type decides, not the value: 5 passes, while 5.0 is stored as a floating-point
    // number and is refused.
    if (!it->is_number_integer()) return Fail(error, name, where + "." + key, "expected a whole number");
    // The range is checked in the wide type before narrowing, so 3000000000 is refused instead of
    // wrapping in 32 bits. An unsigned number too large even for long long turns negative here and
    // fails the same check.
    const auto v = it->get<long long>();
    if (v < 0 || v > 1'000'000) return Fail(error, name, where + "." + key, "expected 0 to 1000000");
    out = static_cast<std::int32_t>(v);
    return true;
}
}  // namespace

std::optional<std::vector<AchievementDetails>> Parse(const std::string& text, const std::string& name,
                                                     std::string* error) {
    Json doc;
    std::string why;
    if (!engine::ParseContentJson(text, doc, &why)) {
        if (error) *error = fmt::format("{}: not valid JSON: {}", name, why);
        return std::nullopt;
    }
    // The comma operator runs Fail for its message, drops its false and returns nullopt. Extra
    // keys in this outer object are ignored; only the records are checked for unknown fields.
    if (!doc.is_object()) return Fail(error, name, "$", "expected an object"), std::nullopt;
    auto list = doc.find("achievements");
    if (list == doc.end() || !list->is_array())
        return Fail(error, name, "$.achievements", "expected a list"), std::nullopt;
    // The position in the list is the achievement's identity: entry 0 is achievement 1, and the
    // claim code looks up id - 1. A missing or extra entry could shift rewards onto the wrong
    // achievement, so the count must match exactly.
    if (list->size() != static_cast<size_t>(StaticVariables::i_TotalAchievements))
        return Fail(error, name, "$.achievements",
                    fmt::format("expected {} entries, found {}", StaticVariables::i_TotalAchievements, list->size())),
               std::nullopt;
    std::vector<AchievementDetails> out(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string where = fmt::format("$.achievements[{}]", i);
        if (!e.is_object()) return Fail(error, name, where, "expected an object"), std::nullopt;
        // Unknown keys are looked for before the required ones, so a misspelt "coin" is named as
        // such instead of being reported as a missing "coins". A record carrying "isClaimed" is
        // refused too, which leaves that member at its default of false.
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (k != "title" && k != "description" && k != "coins" && k != "lives")
                return Fail(error, name, where + "." + k, "unknown field"), std::nullopt;
        }
        AchievementDetails& d = out[i];
        // Evaluation stops at the first failing field, so `error` holds that one message, and the
        // records already filled in are thrown away with `out`.
        if (!ReadString(e, "title", d.Title, name, where, error) ||
            !ReadString(e, "description", d.Description, name, where, error) ||
            !ReadReward(e, "coins", d.CashReward, name, where, error) ||
            !ReadReward(e, "lives", d.HealthReward, name, where, error))
            return std::nullopt;
    }
    return out;
}

// A read failure returns with whatever the reader put into `error`; a content failure gets its
// message from Parse, which uses the display path only as a label.
std::optional<std::vector<AchievementDetails>> Load(std::string_view file, std::string* error) {
    const std::optional<std::string> text = engine::ReadContentFile(file, engine::kMaxTableFileBytes, error);
    if (!text) return std::nullopt;
    return Parse(*text, engine::DisplayPath(engine::ContentDir() / file), error);
}

}  // namespace AchievementData
