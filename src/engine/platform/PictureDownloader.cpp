// Picture downloads: curl on a worker thread, stb_image to decode, and the
// result posted to the main thread. A broken download is an error value,
// never a crash: every curl and decoder failure becomes a readable reason.
#include "engine/platform/PictureDownloader.h"

#include <curl/curl.h>
#include <stb_image.h>

#include <mutex>

#include "engine/platform/Url.h"
#include "engine/runtime/Log.h"

namespace engine {

// ---- decoding ----

std::optional<Picture> DecodePicture(const std::vector<uint8_t>& bytes, const PictureLimits& limits,
                                     std::string* error) {
    // Each refusal goes through here: it fills the caller's error string if one was given and
    // yields an empty optional.
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.empty()) return fail("the picture is empty");
    // stb_image takes the length as an int, so a larger buffer has to be refused before the cast
    // below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("the picture is too large");
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Read the header first: a small file may claim a huge picture.
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels))
        return fail(std::string("not a picture that can be read (") + stbi_failure_reason() + ")");
    // Both sides must be 1 to maxSide. With the default 4096, a 5000x10 header is refused here,
    // before any pixel memory is allocated.
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide)
        return fail("picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels exceeds " +
                    std::to_string(limits.maxSide) + " per side");
    // The final 4 asks for RGBA whatever the source holds; channels still receives the file's own
    // count and is not used further.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!pixels) return fail(std::string("the picture could not be decoded (") + stbi_failure_reason() + ")");
    Picture p;
    p.width = w;
    p.height = h;
    // The casts widen before multiplying, so the byte count is not computed in int. A 100x50
    // picture copies 20000 bytes.
    p.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return p;
}

// ---- curl ----

namespace {
// curl's global setup must run once per process, however many downloaders are built, and before
// the worker makes its first handle.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

// State of one transfer, handed to both curl callbacks as their user pointer. It lives on the
// stack of Download, which is enough because curl_easy_perform blocks until the callbacks are
// finished.
struct CurlTransfer {
    CurlPictureDownloader* owner;
    DownloadId id;
    size_t maxBytes;
    std::vector<uint8_t> body;
    bool tooLarge = false;

    // The size cap is enforced here as well: a reply without a Content-Length
    // passes CURLOPT_MAXFILESIZE.
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<CurlTransfer*>(self);
        const size_t n = size * count;
        // Checked before appending, so body never grows past maxBytes. With a cap of 100 and 90
        // bytes held, a chunk of 11 stops the transfer and a chunk of 10 still fits.
        if (t->body.size() + n > t->maxBytes) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->body.insert(t->body.end(), data, data + n);
        return n;
    }
    // A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK. This is how a cancel or a
    // shutdown reaches a transfer that is already running.
    static int Progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<CurlTransfer*>(self);
        return t->owner->ShouldAbort(t->id) ? 1 : 0;
    }
};

CurlPictureDownloader::CurlPictureDownloader(MainThreadQueue& mainThread, PictureLimits limits)
    : mainThread_(mainThread), limits_(limits) {
    InitCurlOnce();
    // Started in the body, once all the members that Run uses have been constructed.
    worker_ = std::thread([this] { Run(); });
}

// Queued jobs are dropped without running their callbacks. A running transfer sees stopping_
// through ShouldAbort, so the join waits for curl's next progress call instead of the full
// timeout.
CurlPictureDownloader::~CurlPictureDownloader() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the worker cannot miss it between testing its wait condition and
        // going to sleep.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Callable from any thread as far as the job queue goes: the id and the job are written under
// mutex_. The callback never runs inside this call, even for a refused address, so the caller has
// the id first.
DownloadId CurlPictureDownloader::Fetch(std::string_view url, PictureCallback done) {
    std::string why;
    auto parsed = ParseWebUrl(url, &why);
    std::lock_guard lock(mutex_);
    const DownloadId id = nextId_++;
    if (!parsed) {
        LogWarning("not downloading '{}': {}", url.substr(0, 200), why);
        PictureResult r{std::string(url), std::nullopt, "refused address: " + why};
        // The lambda holds its own reference to the cancel set and no pointer to the downloader,
        // so it can still run after the downloader is gone.
        mainThread_.Post([cancels = cancels_, id, done = std::move(done), r = std::move(r)]() mutable {
            if (cancels->Take(id)) return;
            if (done) done(std::move(r));
        });
        return id;
    }
    // The job carries the parsed address written back as text, so the url in the result may differ
    // in form from the one passed in.
    jobs_.push_back({id, parsed->ToString(), std::move(done)});
    wake_.notify_one();
    return id;
}

// Only marks the id. The mark is looked for before the job starts, during the transfer, and again
// just before the callback would run on the main thread.
void CurlPictureDownloader::Cancel(DownloadId id) {
    if (!id) return;
    std::lock_guard lock(cancels_->mutex);
    cancels_->ids.insert(id);
}

bool CurlPictureDownloader::ShouldAbort(DownloadId id) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return true;
    }
    // Has leaves the mark in place, unlike Take. The posted result still needs to find it, or the
    // callback of an aborted download would run with an error.
    return cancels_->Has(id);
}

void CurlPictureDownloader::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Stopping wins over waiting jobs, so nothing new is started once the destructor has
            // begun.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // A job cancelled while queued costs no network traffic; Take also removes its mark,
            // since the id will not be seen again.
            if (cancels_->Take(job.id)) continue;
        }
        // Runs with mutex_ released, so Fetch is not held up by a slow transfer and ShouldAbort
        // can take the lock.
        PictureResult result = Download(job);
        Deliver(job.id, std::move(job.done), std::move(result));
    }
}

void CurlPictureDownloader::Deliver(DownloadId id, PictureCallback done, PictureResult result) {
    {
        std::lock_guard lock(mutex_);
        // A result that finishes during shutdown is discarded, its callback with it.
        if (stopping_) return;
    }
    mainThread_.Post([cancels = cancels_, id, done = std::move(done), r = std::move(result)]() mutable {
        if (cancels->Take(id)) return;
        if (done) done(std::move(r));
    });
}

// Blocks the worker for one whole transfer, then decodes on the same thread. Every failure comes
// back as text in error, with picture left empty.
PictureResult CurlPictureDownloader::Download(const Job& job) {
    PictureResult result{job.url};
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "the download could not be started";
        return result;
    }
    CurlTransfer t{this, job.id, limits_.maxBytes};
    char curlError[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets are limited separately, so an http address cannot lead on to a file or ftp
    // one.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    // curl reads this option as a long from a variable argument list, so the int has to be widened
    // explicitly.
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
    // Keeps curl from using signals for its timeouts, which is needed when it runs outside the
    // main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Hardcover/" HC_VERSION);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlTransfer::Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // Progress reporting is off by default; without this line the abort callback below would not
    // be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The status must be read before this frees the handle. The error text stays valid because
    // curlError is a local buffer.
    curl_easy_cleanup(curl);

    // Tested first because a Write that returns 0 ends as a write error, which would otherwise be
    // reported as a network error.
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result.error = "the picture is larger than " + std::to_string(limits_.maxBytes) + " bytes";
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "the download was cancelled";
    } else if (rc != CURLE_OK) {
        // curl may leave the buffer empty, in which case the general text for the code is used.
        result.error = std::string("network error: ") + (curlError[0] ? curlError : curl_easy_strerror(rc));
    } else if (status < 200 || status > 299) {
        result.error = "server error: HTTP " + std::to_string(status);
    } else {
        std::string why;
        result.picture = DecodePicture(t.body, limits_, &why);
        if (!result.picture) result.error = why;
    }
    return result;
}

// ---- recording ----

DownloadId RecordingPictureDownloader::Fetch(std::string_view url, PictureCallback done) {
    requested_.emplace_back(url);
    const DownloadId id = nextId_++;
    std::string why;
    if (!ParseWebUrl(url, &why)) {
        PictureResult r{std::string(url), std::nullopt, "refused address: " + why};
        mainThread_.Post([done = std::move(done), r = std::move(r)]() mutable {
            if (done) done(std::move(r));
        });
        return id;
    }
    // Accepted requests wait here until Complete, Fail or Cancel names their id; refused ones
    // never become pending.
    pending_[id] = {std::string(url), std::move(done)};
    return id;
}

void RecordingPictureDownloader::Cancel(DownloadId id) { pending_.erase(id); }

// Ids only grow and the map is sorted by key, so key order is also request order.
std::vector<DownloadId> RecordingPictureDownloader::Pending() const {
    std::vector<DownloadId> out;
    for (const auto& [id, job] : pending_) out.push_back(id);
    return out;
}

// Does nothing for an id that is not pending, so a download can be settled only once. The callback
// is posted and runs when the queue is drained, as with the real downloader.
void RecordingPictureDownloader::Complete(DownloadId id, Picture picture) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    PictureResult r{it->second.url, std::move(picture), {}};
    mainThread_.Post([done = std::move(it->second.done), r = std::move(r)]() mutable {
        if (done) done(std::move(r));
    });
    // Erased last, since url and done are taken out of the entry through the iterator above.
    pending_.erase(it);
}

void RecordingPictureDownloader::Fail(DownloadId id, std::string error) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    PictureResult r{it->second.url, std::nullopt, std::move(error)};
    mainThread_.Post([done = std::move(it->second.done), r = std::move(r)]() mutable {
        if (done) done(std::move(r));
    });
    pending_.erase(it);
}

}  // namespace engine
