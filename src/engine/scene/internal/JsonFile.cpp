// Strict JSON reading for content files.
// The parser callback tracks where it is so a duplicate key can be reported by its JSON path.
#include "engine/scene/internal/JsonFile.h"

#include "engine/scene/ContentFile.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace engine::scene_detail {

std::string PointerAppend(const std::string& base, std::string_view key) {
    std::string out = base;
    out += '/';
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string PointerAppend(const std::string& base, size_t index) {
    return base + "/" + std::to_string(index);
}

const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number";
        default: return "an unsupported value";
    }
}

bool ReadTextFile(const std::filesystem::path& file, const std::string& display, std::string& text,
                  LoadResult& out) {
    std::string why;
    std::optional<std::string> read = ReadCheckedFile(file, kMaxContentFileBytes, &why);
    if (!read) {
        out.Add(display, "", why);
        return false;
    }
    text = std::move(*read);
    return true;
}

namespace {

// Turns nlohmann's "[json.exception.parse_error.101] parse error at line 3, column 7:
// syntax error while parsing value - invalid literal; last read: '...'" into its useful part.
std::string SyntaxMessage(const std::string& what) {
    std::string msg = what;
    if (size_t col = msg.find("column "); col != std::string::npos) {
        if (size_t colon = msg.find(": ", col); colon != std::string::npos) msg = msg.substr(colon + 2);
    } else if (size_t bracket = msg.find("] "); bracket != std::string::npos) {
        msg = msg.substr(bracket + 2);
    }
    if (size_t last = msg.find("; last read: "); last != std::string::npos) {
        // Keep what follows the quoted read-back ("; expected ..."), drop the echo of the text.
        size_t after = msg.find("'; ", last);
        msg = msg.substr(0, last) + (after != std::string::npos ? msg.substr(after + 1) : "");
    }
    return msg;
}

std::string LineColumn(std::string_view text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A key quoted in a message: the file may hold anything, so control characters are shown as
// '?' and a long key is cut short.
std::string Printable(const std::string& key) {
    constexpr size_t kMax = 64;
    std::string out;
    for (char c : key.substr(0, kMax)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (key.size() > kMax) out += "...";
    return out;
}

struct Frame {
    bool array = false;
    size_t index = 0;
    std::string key;
    std::unordered_set<std::string> keys;
};

std::string PathOf(const std::vector<Frame>& frames, size_t upTo) {
    std::string path;
    for (size_t i = 0; i < upTo; ++i) {
        const Frame& f = frames[i];
        path = f.array ? PointerAppend(path, f.index) : PointerAppend(path, f.key);
    }
    return path;
}

}  // namespace

bool ParseJsonText(std::string_view text, const std::string& display, Json& doc, LoadResult& out) {
    std::vector<Frame> frames;
    LoadResult dups;
    auto finishChild = [&frames] {
        if (!frames.empty() && frames.back().array) ++frames.back().index;
    };
    bool tooDeep = false;
    Json::parser_callback_t cb = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // Everything that walks a document afterwards may recurse; a file nested deeper
        // than any real scene is refused here, before it can exhaust a stack.
        if (depth > kMaxJsonDepth && !tooDeep) {
            tooDeep = true;
            constexpr size_t kShownSteps = 8;  // the start of the path says where; the rest is noise
            std::string where = PathOf(frames, std::min(frames.size(), kShownSteps));
            if (frames.size() > kShownSteps) where += "/...";
            out.Add(display, where, "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
        }
        if (tooDeep) return false;
        switch (event) {
            case Json::parse_event_t::object_start: frames.push_back(Frame{}); break;
            case Json::parse_event_t::array_start: frames.push_back(Frame{true, 0, {}, {}}); break;
            case Json::parse_event_t::key: {
                Frame& f = frames.back();
                f.key = parsed.get<std::string>();
                if (!f.keys.insert(f.key).second) {
                    dups.Add(display, PointerAppend(PathOf(frames, frames.size() - 1), Printable(f.key)),
                             "duplicate key '" + Printable(f.key) + "'");
                }
                break;
            }
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                frames.pop_back();
                finishChild();
                break;
            case Json::parse_event_t::value: finishChild(); break;
        }
        return true;
    };
    try {
        doc = Json::parse(text.begin(), text.end(), cb, /*allow_exceptions=*/true, /*ignore_comments=*/false);
    } catch (const Json::parse_error& e) {
        out.Add(display, LineColumn(text, e.byte > 0 ? e.byte - 1 : 0), SyntaxMessage(e.what()));
        return false;
    } catch (const Json::exception& e) {
        out.Add(display, "", SyntaxMessage(e.what()));
        return false;
    }
    if (tooDeep) return false;
    if (!dups.ok()) {
        out.Append(dups);
        return false;
    }
    return true;
}

bool ReadJsonFile(const std::filesystem::path& file, const std::string& display, Json& doc,
                  LoadResult& out) {
    std::string text;
    return ReadTextFile(file, display, text, out) && ParseJsonText(text, display, doc, out);
}

}  // namespace engine::scene_detail
static_assert(engine::scene_detail::kMaxContentFileBytes == engine::kMaxSceneFileBytes);
