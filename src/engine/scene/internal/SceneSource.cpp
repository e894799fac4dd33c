// Scene requests and reading ahead.
// Template names are gathered generously (any "@Name" string); one read in vain costs little.
#include "engine/scene/internal/SceneSource.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/scene/ContentDir.h"
#include "engine/scene/internal/JsonFile.h"

namespace engine::scene_detail {

namespace {

// Helper threads that parse template files while the scene file is parsed.
constexpr size_t kReadThreads = 4;

// Turns a scene name or build index into a SceneRequest, then reads that scene together with the
// templates it leads to. Both resolvers work from one cached build list, which is read again when
// the content folder's generation changes. The file reader does not consult that cache: it takes
// paths from the request alone, so a request has to be resolved before it is read.
struct Cache {
    uint32_t generation = 0;
    std::optional<BuildList> list;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

void CollectTemplateNames(const Json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "template" && it->is_string()) out.insert(it->get<std::string>());
            CollectTemplateNames(*it, out);
        }
    } else if (j.is_array()) {
        for (const Json& e : j) CollectTemplateNames(e, out);
    } else if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        // Keeps what lies between '@' and the first slash: in "@Crate/Lid" the slash is at 6, so
        // five characters from position 1 give "Crate". Without a slash the whole rest is the
        // name.
        if (s.size() > 1 && s[0] == '@') out.insert(s.substr(1, s.find('/') == std::string::npos ? std::string::npos
                                                                                               : s.find('/') - 1));
    }
}

ParsedFile ParseTemplate(const std::filesystem::path& contentDir, const std::string& name) {
    const std::filesystem::path file = TemplateFile(contentDir, name);
    ParsedFile parsed;
    parsed.ok = ReadJsonFile(file, DisplayPath(file), parsed.doc, parsed.errors);
    return parsed;
}

// Template names as they appear in the raw text ("template": "Name", "@Name/..."), found without
// parsing. Only a guess to start reading early: a name with an escape is left to the parsed scan.
std::set<std::string> GuessTemplateNames(std::string_view text) {
    std::set<std::string> out;
    const auto nameAt = [&](size_t from, bool stopAtSlash) {
        size_t end = from;
        while (end < text.size() && text[end] != '"' && text[end] != '\\' &&
               !(stopAtSlash && text[end] == '/'))
            ++end;
        if (end < text.size() && text[end] != '\\' && end > from)
            out.emplace(text.substr(from, end - from));
    };
    for (size_t at = text.find("\"@"); at != std::string_view::npos; at = text.find("\"@", at + 2))
        nameAt(at + 2, true);
    constexpr std::string_view kKey = "\"template\"";
    for (size_t at = text.find(kKey); at != std::string_view::npos;
         at = text.find(kKey, at + kKey.size())) {
        size_t i = at + kKey.size();
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                                   text[i] == '\r' || text[i] == ':'))
            ++i;
        if (i < text.size() && text[i] == '"') nameAt(i + 1, false);
    }
    return out;
}

// Parses template files on helper threads: each file it is given, and every template those name,
// once each. Finish waits for them all.
class TemplateReader {
public:
    TemplateReader(const std::filesystem::path& contentDir, const std::set<std::string>& skip)
        : contentDir_(contentDir), skip_(skip) {}
    ~TemplateReader() { (void)Finish(); }
    TemplateReader(const TemplateReader&) = delete;
    TemplateReader& operator=(const TemplateReader&) = delete;

    // The helpers start with the first file to read: a scene that names no new template (the
    // start-up and loading pages, a scene whose templates are loaded already) starts none.
    void Add(const std::set<std::string>& names) {
        bool start = false;
        {
            std::lock_guard lock(mutex_);
            for (const std::string& n : names) Queue(n);
            start = threads_.empty() && !queue_.empty();
        }
        if (start)
            for (size_t i = 0; i < kReadThreads; ++i) threads_.emplace_back([this] { Work(); });
        wake_.notify_all();
    }

    std::map<std::string, ParsedFile> Finish() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
        threads_.clear();
        return std::move(done_);
    }

private:
    void Queue(const std::string& name) {  // under the lock
        if (skip_.contains(name) || !seen_.insert(name).second) return;
        if (BuildList::IsPlainName(name)) queue_.push_back(name);
    }
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty() || (closed_ && busy_ == 0); });
            if (queue_.empty()) break;
            std::string name = std::move(queue_.front());
            queue_.pop_front();
            ++busy_;
            lock.unlock();
            ParsedFile parsed = ParseTemplate(contentDir_, name);
            std::set<std::string> named;
            if (parsed.ok) CollectTemplateNames(parsed.doc, named);
            lock.lock();
            for (const std::string& n : named) Queue(n);
            done_.emplace(std::move(name), std::move(parsed));
            --busy_;
            wake_.notify_all();
        }
    }

    const std::filesystem::path& contentDir_;
    const std::set<std::string>& skip_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> queue_;
    std::set<std::string> seen_;
    std::map<std::string, ParsedFile> done_;
    size_t busy_ = 0;
    bool closed_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

const BuildList* CurrentBuildList(LoadResult& errors) {
    Cache& c = TheCache();
    // The second test covers a list that was forgotten, or never read, while the generation stayed
    // the same. A failed read leaves the list empty, so the next call tries again.
    if (c.generation != ContentDirGeneration() || !c.list) {
        BuildList list;
        LoadResult r = BuildList::Read(ContentDir(), list);
        if (!r.ok()) {
            errors.Append(r);
            c.list.reset();
            return nullptr;
        }
        c.list = std::move(list);
        c.generation = ContentDirGeneration();
    }
    // Points into the cache, so it is good only until the list is reset or read again.
    return &*c.list;
}

void ForgetBuildList() { TheCache().list.reset(); }

bool ResolveRequest(int buildIndex, SceneRequest& out, LoadResult& errors) {
    const BuildList* list = CurrentBuildList(errors);
    if (!list) return false;
    if (!list->HasIndex(buildIndex)) {
        errors.Add(list->DisplayFile(), "", "no scene with build index " + std::to_string(buildIndex) +
                                                " (the build list has " + std::to_string(list->size()) + ")");
        return false;
    }
    out.name = list->NameAt(buildIndex);
    out.buildIndex = buildIndex;
    out.contentDir = list->contentDir();
    out.file = list->SceneFile(buildIndex);
    out.display = DisplayPath(out.file);
    return true;
}

bool ResolveRequest(std::string_view name, SceneRequest& out, LoadResult& errors) {
    const BuildList* list = CurrentBuildList(errors);
    if (!list) return false;
    std::string why;
    const int index = list->Lookup(name, why);
    if (index < 0) {
        errors.Add("", "", why);
        return false;
    }
    return ResolveRequest(index, out, errors);
}

SceneFiles ReadSceneFiles(const SceneRequest& request, std::set<std::string> alreadyLoaded) {
    SceneFiles files;
    std::string text;
    files.scene.ok = ReadTextFile(request.file, request.display, text, files.scene.errors);
    if (!files.scene.ok) return files;
    // Parsing is most of a first load: the templates the text seems to name are parsed on helpers
    // while this thread parses the scene. What comes out is what the names in the parsed documents
    // reach, each file read on its own, so it does not depend on the guess or on the threads.
    TemplateReader reader(request.contentDir, alreadyLoaded);
    reader.Add(GuessTemplateNames(text));
    files.scene.ok = ParseJsonText(text, request.display, files.scene.doc, files.scene.errors);
    std::set<std::string> wanted;
    if (files.scene.ok) CollectTemplateNames(files.scene.doc, wanted);
    reader.Add(wanted);
    std::map<std::string, ParsedFile> parsed = reader.Finish();
    if (!files.scene.ok) return files;
    while (!wanted.empty()) {
        std::string name = *wanted.begin();
        wanted.erase(wanted.begin());
        if (alreadyLoaded.contains(name) || files.templates.contains(name)) continue;
        if (!BuildList::IsPlainName(name)) continue;  // the builder reports it where it is used
        auto it = parsed.find(name);
        ParsedFile file =
            it != parsed.end() ? std::move(it->second) : ParseTemplate(request.contentDir, name);
        if (file.ok) CollectTemplateNames(file.doc, wanted);
        files.templates.emplace(std::move(name), std::move(file));
    }
    return files;
}

}  // namespace engine::scene_detail
