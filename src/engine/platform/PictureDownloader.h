// Downloading a picture from the web for the game's panels: fetched off the
// main thread, decoded to RGBA, and handed back on the main thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/MainThreadQueue.h"

namespace engine {

// Rows top to bottom, 4 bytes per pixel.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

struct PictureResult {
    std::string url;
    std::optional<Picture> picture;
    std::string error;  // why there is no picture; empty on success
    bool ok() const { return picture.has_value(); }
};

using DownloadId = uint32_t;  // 0: none
using PictureCallback = std::function<void(PictureResult)>;

struct PictureLimits {
    size_t maxBytes = 8u << 20;  // the download is cut off beyond this [Units: bytes]
    int maxSide = 4096;          // wider or taller pictures are refused [Units: pixels]
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    int maxRedirects = 5;
};

// Decodes PNG, JPEG, BMP, TGA or GIF (first frame) bytes into RGBA, within the
// limits. Null with the reason in `error` for anything else.
std::optional<Picture> DecodePicture(const std::vector<uint8_t>& bytes, const PictureLimits& limits,
                                     std::string* error);

class PictureDownloader {
public:
    virtual ~PictureDownloader() = default;
    // Starts a download. `done` runs exactly once on the main thread, from the
    // frame loop, with the picture or the reason it failed (also for an address
    // that is refused at once), unless the download is cancelled first.
    virtual DownloadId Fetch(std::string_view url, PictureCallback done) = 0;
    // The callback of a cancelled download never runs.
    virtual void Cancel(DownloadId id) = 0;
};

// libcurl on one worker thread; http and https only, redirects included.
class CurlPictureDownloader final : public PictureDownloader {
public:
    explicit CurlPictureDownloader(MainThreadQueue& mainThread, PictureLimits limits = {});
    ~CurlPictureDownloader() override;

    DownloadId Fetch(std::string_view url, PictureCallback done) override;
    void Cancel(DownloadId id) override;

private:
    struct Job {
        DownloadId id;
        std::string url;
        PictureCallback done;
    };
    void Run();
    PictureResult Download(const Job& job);
    void Deliver(DownloadId id, PictureCallback done, PictureResult result);
    friend struct CurlTransfer;
    bool ShouldAbort(DownloadId id);

    // Shared with results already posted, so a cancel that comes after the
    // download finished still keeps its callback from running.
    struct Cancels {
        std::mutex mutex;
        std::set<DownloadId> ids;
        bool Take(DownloadId id) {
            std::lock_guard lock(mutex);
            return ids.erase(id) > 0;
        }
        bool Has(DownloadId id) {
            std::lock_guard lock(mutex);
            return ids.count(id) > 0;
        }
    };

    MainThreadQueue& mainThread_;
    PictureLimits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::shared_ptr<Cancels> cancels_ = std::make_shared<Cancels>();
    bool stopping_ = false;
    DownloadId nextId_ = 1;
    std::thread worker_;
};

// Tests: records what was asked and lets the test decide each outcome.
class RecordingPictureDownloader final : public PictureDownloader {
public:
    explicit RecordingPictureDownloader(MainThreadQueue& mainThread) : mainThread_(mainThread) {}

    DownloadId Fetch(std::string_view url, PictureCallback done) override;
    void Cancel(DownloadId id) override;

    // Every address asked for, in order.
    const std::vector<std::string>& requested() const { return requested_; }
    // Pending downloads, oldest first.
    std::vector<DownloadId> Pending() const;
    void Complete(DownloadId id, Picture picture);
    void Fail(DownloadId id, std::string error);

private:
    struct Job {
        std::string url;
        PictureCallback done;
    };
    MainThreadQueue& mainThread_;
    std::vector<std::string> requested_;
    std::map<DownloadId, Job> pending_;
    DownloadId nextId_ = 1;
};

}  // namespace engine
