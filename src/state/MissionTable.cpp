// Reading the mission table: each row's mission number once, and its layout's name.
#include "state/MissionTable.h"

#include <nlohmann/json.hpp>

#include <cstdint>

#include "engine/runtime/Log.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentFile.h"
#include "state/StaticVariables.h"

// A table that could not be read and a mission without a layout both give false; numbers out of
// range are handled by LayoutOf.
bool MissionTable::IsPlayable(int mission) {
    const MissionTable* table = Current();
    return table && !table->LayoutOf(mission).empty();
}

// Returns a reference, so the empty answer is a static that outlives the call. Other answers live
// only as long as the table they came from.
const std::string& MissionTable::LayoutOf(int mission) const {
    static const std::string kNone;
    if (mission < 1 || mission > static_cast<int>(layouts_.size())) return kNone;
    return layouts_[static_cast<size_t>(mission - 1)];
}

std::optional<MissionTable> MissionTable::Read(const std::filesystem::path& file, std::string* error) {
    // Through the content reader's checks: a FIFO or a device in its place cannot hang the menu.
    std::string why;
    // A failed read leaves its reason in why, which is passed on behind the file's display path.
    const std::optional<std::string> text = engine::ReadCheckedFile(file, engine::kMaxTableFileBytes, &why);
    if (!text) {
        if (error) *error = engine::DisplayPath(file) + ": " + why;
        return std::nullopt;
    }
    return Parse(*text, engine::DisplayPath(file), error);
}

// Stops at the first problem, so a caller gets a complete table or none. The error text is written
// only on failure, and error may be null.
std::optional<MissionTable> MissionTable::Parse(std::string_view text, std::string_view fileName,
                                                std::string* error) {
    using Json = nlohmann::json;
    const auto fail = [&](const std::string& where, const std::string& what) {
        if (error) *error = std::string(fileName) + ": " + where + ": " + what;
        return std::nullopt;
    };
    // The final false turns exceptions off: bad JSON comes back as a discarded value, tested next.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("/", "not valid JSON");
    if (!root.is_object()) return fail("/", "expected an object");
    if (root.contains("format") && root["format"] != 1) return fail("/format", "must be 1");
    const auto rows = root.find("missions");
    if (rows == root.end() || !rows->is_array())
        return fail("/missions", "expected a list of mission rows");
    MissionTable table;
    // Every mission has a slot from the start, so one without a row reads as an empty layout.
    table.layouts_.resize(static_cast<size_t>(StaticVariables::i_TotalLevels));
    // Kept apart from the layouts, because a row without a layout leaves its slot empty and a
    // repeat of it would go unnoticed.
    std::vector<bool> seen(table.layouts_.size(), false);
    for (size_t i = 0; i < rows->size(); ++i) {
        const std::string at = "/missions/" + std::to_string(i);
        const Json& row = (*rows)[i];
        if (!row.is_object()) return fail(at, "expected a mission row (an object)");
        const auto number = row.find("mission");
        // The type is tested before get, which throws on a string. Comparing as long long keeps a
        // number such as 4294967297 from wrapping to 1 and passing.
        if (number == row.end() || !number->is_number_integer() ||
            number->get<long long>() < 1 ||
            number->get<long long>() > StaticVariables::i_TotalLevels)
            return fail(at + "/mission", "expected a mission number from 1 to " +
                                             std::to_string(StaticVariables::i_TotalLevels));
        const auto index = static_cast<size_t>(number->get<long long>() - 1);
        if (seen[index])
            return fail(at + "/mission",
                        "mission " + std::to_string(index + 1) + " has a row already");
        seen[index] = true;
        const auto layout = row.find("layout");
        if (layout == row.end()) continue;
        // A separator or colon is refused, so the name cannot be a path: "Mission1" passes,
        // "maps/Mission1" does not.
        if (!layout->is_string() || layout->get_ref<const std::string&>().empty() ||
            layout->get_ref<const std::string&>().find_first_of("/\\:") != std::string::npos)
            return fail(at + "/layout", "expected the name of a layout template");
        table.layouts_[index] = layout->get<std::string>();
    }
    return table;
}

// The returned pointer holds until a later call finds a new folder generation and replaces the
// table.
const MissionTable* MissionTable::Current() {
    struct Cache {
        bool read = false;
        std::uint32_t generation = 0;
        std::optional<MissionTable> table;
    };
    static Cache c;
    const std::uint32_t generation = engine::ContentDirGeneration();
    // The read flag covers the first call, when the folder's generation may equal the cache's
    // initial 0.
    if (!c.read || c.generation != generation) {
        c.read = true;
        c.generation = generation;
        std::string error;
        // A failed read is cached too: it drops the previous folder's table and is not retried
        // until the generation changes.
        c.table = Read(engine::ContentDir() / kFile, &error);
        if (!c.table)
            engine::LogError("mission table not loaded, no mission can be started: {}", error);
    }
    return c.table ? &*c.table : nullptr;
}
