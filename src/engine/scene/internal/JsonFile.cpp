// Strict JSON reading for content files.
// The parser callback tracks where it is so a duplicate key can be reported by its JSON path.
#include "engine/scene/internal/JsonFile.h"

#include "engine/scene/ContentFile.h"

#include <algorithm>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace engine::scene_detail {

// Turns a content file on disk into a JSON document, or into problems added to a LoadResult.
// ReadJsonFile reads the whole file first and parses only if that worked. While the parser runs,
// its callback keeps a stack of frames, one per open object or list, from which the pointer
// helpers build the path of a duplicate key or of nesting that goes too deep. Syntax errors get a
// line and column instead, worked out from the parser's byte offset.
std::string PointerAppend(const std::string& base, std::string_view key) {
    std::string out = base;
    out += '/';
    for (char c : key) {
        // Escaping goes one character at a time, so an inserted '~' is not escaped again: key
        // "a/b~c" on base "/x" gives "/x/a~1b~0c".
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
    // LineColumn reports the position separately, so the text up to the ": " after the column
    // goes. Messages without a column lose their bracketed tag instead.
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
    // An object's keys so far: a short list searched in order; past kManyKeys also a set, so a
    // file with an enormous object is not slow to refuse or to read.
    std::vector<std::string> keys;
    std::unordered_set<std::string> many;
};
constexpr size_t kManyKeys = 32;

std::string PathOf(const std::vector<Frame>& frames, size_t upTo) {
    std::string path;
    for (size_t i = 0; i < upTo; ++i) {
        const Frame& f = frames[i];
        path = f.array ? PointerAppend(path, f.index) : PointerAppend(path, f.key);
    }
    return path;
}

// Builds the document as nlohmann's own reader does, checking on the way: nesting deeper than
// kMaxJsonDepth (reported at once; the rest of the text is then only read for syntax errors,
// nothing more is built) and duplicate keys (reported once the whole text has parsed). Frames
// are kept from one object to the next, so checking costs next to no allocations.
class StrictReader {
public:
    StrictReader(Json& doc, const std::string& display, LoadResult& out)
        : dom_(doc, /*allow_exceptions=*/true), display_(display), out_(out) {}

    bool null() { return !Value() || dom_.null(); }
    bool boolean(bool v) { return !Value() || dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return !Value() || dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return !Value() || dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) {
        return !Value() || dom_.number_float(v, s);
    }
    bool string(Json::string_t& v) { return !Value() || dom_.string(v); }
    bool binary(Json::binary_t& v) { return !Value() || dom_.binary(v); }
    bool start_object(std::size_t n) { return !Open(false) || dom_.start_object(n); }
    bool start_array(std::size_t n) { return !Open(true) || dom_.start_array(n); }
    bool end_object() { return !Close() || dom_.end_object(); }
    bool end_array() { return !Close() || dom_.end_array(); }
    bool key(Json::string_t& k) {
        if (TooDeep(open_)) return true;
        Frame& f = frames_[open_ - 1];
        f.key = k;
        bool seen = false;
        if (!f.many.empty()) {
            seen = !f.many.insert(k).second;
        } else {
            seen = std::find(f.keys.begin(), f.keys.end(), k) != f.keys.end();
            if (!seen) {
                f.keys.push_back(k);
                if (f.keys.size() > kManyKeys) f.many.insert(f.keys.begin(), f.keys.end());
            }
        }
        if (seen) {
            dups_.Add(display_, PointerAppend(PathOf(frames_, open_ - 1), Printable(f.key)),
                      "duplicate key '" + Printable(f.key) + "'");
        }
        return dom_.key(k);
    }
    // Throws `ex` as Json::parse does, as its own type (a parse_error carries the byte).
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& last, const Exception& ex) {
        return dom_.parse_error(position, last, ex);
    }

    bool tooDeep() const { return tooDeep_; }
    const LoadResult& duplicates() const { return dups_; }

private:
    // Everything that walks a document afterwards may recurse; a file nested deeper than any
    // real scene is refused here, before it can exhaust a stack. `depth`: the containers open
    // around the event (a container's start and end count those outside it).
    bool TooDeep(size_t depth) {
        if (depth > static_cast<size_t>(kMaxJsonDepth) && !tooDeep_) {
            tooDeep_ = true;
            constexpr size_t kShownSteps = 8;  // the start of the path says where; the rest is noise
            std::string where = PathOf(frames_, std::min(open_, kShownSteps));
            if (open_ > kShownSteps) where += "/...";
            out_.Add(display_, where,
                     "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
        }
        return tooDeep_;
    }
    // Each returns whether the event goes on to the document.
    bool Value() {
        if (TooDeep(open_)) return false;
        FinishChild();
        return true;
    }
    bool Open(bool array) {
        if (TooDeep(open_)) {
            ++open_;  // still counted, so its end matches
            return false;
        }
        if (frames_.size() == open_) frames_.emplace_back();
        Frame& f = frames_[open_++];
        f.array = array;
        f.index = 0;
        f.key.clear();
        f.keys.clear();
        f.many.clear();
        return true;
    }
    bool Close() {
        --open_;
        if (TooDeep(open_)) return false;
        FinishChild();
        return true;
    }
    void FinishChild() {
        if (open_ > 0 && frames_[open_ - 1].array) ++frames_[open_ - 1].index;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const std::string& display_;
    LoadResult& out_;
    LoadResult dups_;
    std::vector<Frame> frames_;  // frames_[0, open_) are the containers open now
    size_t open_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

bool ParseJsonText(std::string_view text, const std::string& display, Json& doc, LoadResult& out) {
    StrictReader reader(doc, display, out);
    try {
        Json::sax_parse(text.begin(), text.end(), &reader, nlohmann::detail::input_format_t::json,
                        /*strict=*/true, /*ignore_comments=*/false);
    } catch (const Json::parse_error& e) {
        out.Add(display, LineColumn(text, e.byte > 0 ? e.byte - 1 : 0), SyntaxMessage(e.what()));
        return false;
    } catch (const Json::exception& e) {
        out.Add(display, "", SyntaxMessage(e.what()));
        return false;
    }
    if (reader.tooDeep()) {
        doc = nullptr;
        return false;
    }
    if (!reader.duplicates().ok()) {
        out.Append(reader.duplicates());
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
