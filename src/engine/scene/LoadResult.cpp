// Collecting and printing load problems.
// The first problem leads the message because later ones are often its echoes.
#include "engine/scene/LoadResult.h"

namespace engine {

std::string LoadError::ToString() const {
    std::string out = file;
    if (!where.empty()) out += (out.empty() ? "" : ": ") + where;
    if (!message.empty()) out += (out.empty() ? "" : ": ") + message;
    return out;
}

std::string LoadResult::message() const {
    if (errors_.empty()) return {};
    std::string out = errors_.front().ToString();
    // Counts the problems kept after the first plus those that were only counted: 50 kept and 3
    // dropped give 52 others.
    const size_t others = errors_.size() - 1 + dropped_;
    if (others == 1) out += " (and 1 more problem)";
    if (others > 1) out += " (and " + std::to_string(others) + " more problems)";
    return out;
}

std::string LoadResult::FullText() const {
    std::string out;
    for (const LoadError& e : errors_) {
        out += e.ToString();
        out += '\n';
    }
    if (dropped_ > 0) out += "... and " + std::to_string(dropped_) + " more problems\n";
    return out;
}

void LoadResult::Add(LoadError e) {
    // Once full, further problems are counted but not stored, so the earliest ones survive.
    if (errors_.size() >= kMaxErrors) {
        ++dropped_;
        return;
    }
    errors_.push_back(std::move(e));
}

void LoadResult::Add(std::string file, std::string where, std::string message) {
    Add(LoadError{std::move(file), std::move(where), std::move(message)});
}

void LoadResult::Append(const LoadResult& other) {
    // Going through Add applies the limit here too. With 45 kept here and 10 kept plus 2 dropped
    // in `other`, 5 are stored, Add counts 5, and the next line brings dropped_ to 7.
    for (const LoadError& e : other.errors_) Add(e);
    dropped_ += other.dropped_;
}

}  // namespace engine
