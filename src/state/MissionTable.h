// The mission table (content/data/missions.json) as the game asks it: which missions can be
// played. A mission is playable when its row names its layout; one without a layout has none
// yet, and starting it would load a scene with nothing to play. The menu's Play, the command
// line's --mission and the bot all ask this one question.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class MissionTable {
public:
    static constexpr const char* kFile = "data/missions.json";  // under the content folder

    // Whether mission `mission` can be played now: the content folder's table has its row and
    // the row names a layout. False for a mission outside the table, and for every mission
    // while the table cannot be read (that is logged once per content folder).
    static bool IsPlayable(int mission);

    // The layout template of `mission`; empty when its row names none or there is no row.
    const std::string& LayoutOf(int mission) const;

    // The content folder's table, read on first use and again after the folder changes; null
    // when it cannot be read.
    static const MissionTable* Current();

    static std::optional<MissionTable> Read(const std::filesystem::path& file, std::string* error);

    // Reads {"missions": [{"mission": 1, "layout": "Mission1", ...}, ...]}. Each row's number is
    // a mission of the game, once; "layout", when given, is a template name. The other keys of
    // the table belong to its other readers and are left to them. On any problem returns
    // nullopt and puts a message naming the file and the JSON path in `error`.
    static std::optional<MissionTable> Parse(std::string_view text, std::string_view fileName,
                                             std::string* error);

private:
    std::vector<std::string> layouts_;  // mission n at n - 1; empty: no layout yet
};
