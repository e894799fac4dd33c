// The gun table: read through the content folder, checked whole (every record through the
// records' own field tables, so a misspelt key is refused as in a scene), and handed to the
// page only when all of it is good.
#include <fmt/format.h>

#include <array>

#include "engine/runtime/Log.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentFile.h"
#include "selection/GunSelectionHandler.h"

using SV = StaticVariables;
using GSH = GunSelectionHandler;
using Json = nlohmann::json;

namespace {

// The scene loader's field tables report nested steps as ".key" and "[i]"; a file's readers
// are told JSON pointers.
std::string Pointer(std::string_view where) {
    std::string out;
    for (const char c : where) {
        if (c == '.' || c == '[')
            out += '/';
        else if (c != ']')
            out += c;
    }
    return out;
}

// What the records' field tables need while loading: somewhere to put the first problem.
// Records hold no references, so asking for one is a problem too.
struct RecordContext : engine::LoadContext {
    std::string problem;
    void Error(const std::string& where, const std::string& message) override {
        if (problem.empty()) problem = Pointer(where) + ": " + message;
    }
    void ResolveObject(const std::string& where, const std::string&,
                       std::function<void(engine::GameObject*)>) override {
        Error(where, "a gun record holds no object references");
    }
    void ResolveComponent(const std::string& where, const std::string&, const engine::TypeInfo&,
                          std::function<void(engine::Component*)>) override {
        Error(where, "a gun record holds no object references");
    }
};

// A content-relative name that cannot leave the content folder, or why not.
bool InsideContent(std::string_view name, std::string& why) {
    if (name.empty()) return why = "no file named", false;
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20)
            return why = "a control character in the name", false;
        if (c == '\\' || c == ':') return why = fmt::format("'{}' in the name", c), false;
    }
    if (name.front() == '/') return why = "an absolute path", false;
    std::string_view rest = name;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        if (step.empty() || step == "." || step == "..")
            return why = "a path step '" + std::string(step) +
                         "' (the name must lead down into the folder)",
                   false;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return true;
}

// Every price in the table is a whole number of coins from 0 up: a negative one would pay
// the player for a purchase.
bool PricesAreWhole(const Json& record, const std::string& at, std::string& why) {
    for (auto it = record.begin(); it != record.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() < 4 || key.compare(key.size() - 4, 4, "Cost") != 0) continue;
        const auto bad = [](const Json& v) {
            return !v.is_number_integer() || v.get<long long>() < 0;
        };
        if (it->is_array()) {
            for (size_t k = 0; k < it->size(); ++k)
                if (bad((*it)[k]))
                    return why = fmt::format("{}/{}/{}: expected a price of 0 coins or more", at,
                                             key, k),
                           false;
        } else if (bad(*it)) {
            return why = fmt::format("{}/{}: expected a price of 0 coins or more", at, key), false;
        }
    }
    return true;
}

template <class R>
bool LoadKind(const Json& root, const char* key, int count, std::vector<R>& out, std::string& why) {
    const std::string at = std::string("/") + key;
    const auto list = root.find(key);
    if (list == root.end() || !list->is_array())
        return why = at + ": expected a list of gun records", false;
    if (static_cast<int>(list->size()) != count)
        return why = fmt::format("{}: expected {} gun records (one per gun of the kind), found {}",
                                 at, count, list->size()),
               false;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].is_object() && !PricesAreWhole((*list)[i], fmt::format("{}/{}", at, i), why))
            return false;
    RecordContext context;
    if (!engine::FieldTraits<std::vector<R>>::Load(out, *list, context, at) ||
        !context.problem.empty())
        return why = context.problem.empty() ? at + ": not a list of gun records" : context.problem,
               false;
    return true;
}

}  // namespace

std::optional<GSH::GunRecords> GSH::ReadGunRecords(std::string_view name, std::string* error) {
    std::string why;
    if (!InsideContent(name, why)) {
        if (error)
            *error = fmt::format(
                "gun table '{}' is refused: {}; name a file under the content folder, e.g. "
                "data/guns.json",
                name, why);
        return std::nullopt;
    }
    const auto file = engine::ContentDir() / std::string(name);
    // Through the one content reader: a FIFO or a device named as the table neither hangs nor
    // fills memory.
    const std::optional<std::string> text =
        engine::ReadContentFile(name, engine::kMaxTableFileBytes, &why);
    if (!text) {
        if (error) *error = why;
        return std::nullopt;
    }
    return ParseGunRecords(*text, engine::DisplayPath(file), error);
}

std::optional<GSH::GunRecords> GSH::ParseGunRecords(std::string_view text,
                                                    std::string_view fileName, std::string* error) {
    const auto fail = [&](const std::string& what) {
        if (error) *error = fmt::format("{}: {}", fileName, what);
        return std::nullopt;
    };
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("/: not valid JSON");
    if (!root.is_object()) return fail("/: expected an object");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "AssaultGunDetails" && it.key() != "SniperGunDetails" &&
            it.key() != "RPGGunDetails" && it.key() != "comment" && it.key() != "format")
            return fail("/" + it.key() +
                        ": unknown key (AssaultGunDetails, SniperGunDetails, RPGGunDetails, "
                        "comment, format)");
    if (root.contains("format") && root["format"] != 1) return fail("/format: must be 1");
    GunRecords out;
    std::string why;
    if (!LoadKind(root, "AssaultGunDetails", SV::GetGunCount(eLEVEL_GUN_STATE::Assault),
                  out.assault, why) ||
        !LoadKind(root, "SniperGunDetails", SV::GetGunCount(eLEVEL_GUN_STATE::Sniper), out.sniper,
                  why) ||
        !LoadKind(root, "RPGGunDetails", SV::GetGunCount(eLEVEL_GUN_STATE::RPG), out.rpg, why))
        return fail(why);
    return out;
}

void GSH::LoadGunRecords() {
    // Once: a page shown again must not read (or complain) again.
    if (gunRecordsAsked_) return;
    gunRecordsAsked_ = true;
    const bool complete =
        !AssaultGunDetails.empty() && !SniperGunDetails.empty() && !RPGGunDetails.empty();
    if (complete || str_GunDataFile.empty()) return;
    std::string error;
    std::optional<GunRecords> table = ReadGunRecords(str_GunDataFile, &error);
    if (!table) {
        engine::LogError("gun page '{}': gun records not loaded: {}", gameObject().name(), error);
        return;
    }
    if (AssaultGunDetails.empty()) AssaultGunDetails = std::move(table->assault);
    if (SniperGunDetails.empty()) SniperGunDetails = std::move(table->sniper);
    if (RPGGunDetails.empty()) RPGGunDetails = std::move(table->rpg);
}
