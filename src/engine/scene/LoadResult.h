// What a content load reports: every problem found, each naming the file, the JSON
// path of the offending value and what is wrong with it.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct LoadError {
    std::string file;     // as shown to people: relative to the working folder when inside it
    std::string where;    // JSON pointer ("/objects/3/components/1/fields/mf_Speed"), or "line 4, column 9"
    std::string message;  // what is wrong, e.g. "expected a number"

    // "content/scenes/X.json: /objects/3/fields/mf_Speed: expected a number"
    std::string ToString() const;
};

class LoadResult {
public:
    // At most this many problems are kept; a badly broken file would otherwise
    // bury the first (and usually real) one under thousands of follow-ups.
    static constexpr size_t kMaxErrors = 50;

    bool ok() const { return errors_.empty(); }
    explicit operator bool() const { return ok(); }
    const std::vector<LoadError>& errors() const { return errors_; }
    // The first problem, with a count of the others; empty when ok.
    std::string message() const;
    // Every problem, one per line.
    std::string FullText() const;

    void Add(LoadError e);
    void Add(std::string file, std::string where, std::string message);
    void Append(const LoadResult& other);
    bool truncated() const { return dropped_ > 0; }

private:
    std::vector<LoadError> errors_;
    size_t dropped_ = 0;
};

}  // namespace engine
