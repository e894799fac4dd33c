// Picture downloads: decoding and its limits, refused addresses, network and
// server errors, the size cap, cancelling, and delivery on the main thread.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <thread>

#include "LocalHttpServer.h"
#include "PlatformTest.h"
#include "engine/platform/PictureDownloader.h"

namespace engine::test {
namespace {

std::string Png(int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4));
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class PictureDownloadTest : public PlatformTest {
protected:
    // Drains the queue until `n` results arrived or five seconds passed.
    void WaitFor(size_t n) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (results.size() < n && std::chrono::steady_clock::now() < until) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    PictureCallback Collect() {
        return [this](PictureResult r) {
            EXPECT_TRUE(queue.IsMainThread());
            results.push_back(std::move(r));
        };
    }
    MainThreadQueue queue;
    std::vector<PictureResult> results;
};

TEST_F(PictureDownloadTest, DecodingGivesRgbaAndRefusesWhatIsNotAPictureOrTooBig) {
    PictureLimits limits;
    std::string why;
    auto p = DecodePicture(Bytes(Png(3, 2)), limits, &why);
    ASSERT_TRUE(p) << why;
    EXPECT_EQ(p->width, 3);
    EXPECT_EQ(p->height, 2);
    ASSERT_EQ(p->rgba.size(), 24u);
    EXPECT_EQ(p->rgba[5], 35);

    EXPECT_FALSE(DecodePicture({}, limits, &why));
    EXPECT_NE(why.find("empty"), std::string::npos);
    EXPECT_FALSE(DecodePicture(Bytes("<html>404</html>"), limits, &why));
    EXPECT_NE(why.find("not a picture"), std::string::npos) << why;
    std::string cut = Png(40, 40);
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(DecodePicture(Bytes(cut), limits, &why));
    limits.maxSide = 16;
    EXPECT_FALSE(DecodePicture(Bytes(Png(17, 4)), limits, &why));
    EXPECT_NE(why.find("17x4"), std::string::npos) << why;
}

TEST_F(PictureDownloadTest, ADownloadArrivesDecodedOnTheMainThreadAndFailuresSayWhy) {
    std::string big(300 * 1024, 'x');
    LocalHttpServer server({
        {"/icon.png", {200, Png(8, 4)}},
        {"/page.html", {200, "<html>hello</html>"}},
        {"/gone.png", {404, "missing"}},
        {"/huge-unsized.png", {200, big, false}},
        {"/huge.png", {200, big, true}},
    });
    ASSERT_GT(server.port(), 0);
    PictureLimits limits;
    limits.maxBytes = 64 * 1024;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 5000;
    CurlPictureDownloader downloader(queue, limits);
    const std::string paths[] = {"/icon.png", "/page.html", "/gone.png", "/huge-unsized.png", "/huge.png"};
    for (const std::string& p : paths) downloader.Fetch(server.Url(p), Collect());
    WaitFor(5);
    ASSERT_EQ(results.size(), 5u);
    // One worker: results come in request order.
    ASSERT_TRUE(results[0].ok()) << results[0].error;
    EXPECT_EQ(results[0].picture->width, 8);
    EXPECT_EQ(results[0].picture->rgba.size(), 8u * 4 * 4);
    EXPECT_NE(results[1].error.find("not a picture"), std::string::npos) << results[1].error;
    EXPECT_EQ(results[2].error, "server error: HTTP 404");
    EXPECT_NE(results[3].error.find("larger than 65536 bytes"), std::string::npos) << results[3].error;
    EXPECT_NE(results[4].error.find("larger than 65536 bytes"), std::string::npos) << results[4].error;
    for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(results[i].picture);
}

TEST_F(PictureDownloadTest, RefusedAddressesAndDeadHostsAreErrorsNotCrashes) {
    PictureLimits limits;
    limits.connectTimeoutMs = 2000;
    CurlPictureDownloader downloader(queue, limits);
    downloader.Fetch("file:///etc/passwd", Collect());
    downloader.Fetch("http://127.0.0.1:" + std::to_string(UnusedLocalPort()) + "/a.png", Collect());
    downloader.Fetch("gopher://example.com/", Collect());
    WaitFor(3);
    ASSERT_EQ(results.size(), 3u);
    auto errorOf = [&](std::string_view prefix) {
        for (const auto& r : results)
            if (r.url.starts_with(prefix)) return r.error;
        return std::string("no result");
    };
    EXPECT_NE(errorOf("file:").find("refused address"), std::string::npos) << errorOf("file:");
    EXPECT_NE(errorOf("gopher:").find("refused address"), std::string::npos) << errorOf("gopher:");
    EXPECT_NE(errorOf("http:").find("network error"), std::string::npos) << errorOf("http:");
    for (const auto& r : results) EXPECT_FALSE(r.picture);
    EXPECT_EQ(TakeWarnings().size(), 2u);
}

TEST_F(PictureDownloadTest, ACancelledDownloadNeverCallsBack) {
    LocalHttpServer server({{"/a.png", {200, Png(2, 2)}}});
    CurlPictureDownloader downloader(queue);
    const DownloadId first = downloader.Fetch(server.Url("/a.png"), Collect());
    downloader.Fetch(server.Url("/a.png"), Collect());
    downloader.Cancel(first);
    WaitFor(1);
    // Give a late first result time to show up if cancelling failed.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    queue.Drain();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok()) << results[0].error;

    // A cancel after the download finished but before the frame still holds.
    const DownloadId late = downloader.Fetch(server.Url("/a.png"), Collect());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (queue.PendingCount() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    downloader.Cancel(late);
    queue.Drain();
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(PictureDownloadTest, TheRecordingBackendLetsATestDecideEachOutcome) {
    RecordingPictureDownloader downloader(queue);
    const DownloadId a = downloader.Fetch("https://cdn.example.com/a.png", Collect());
    const DownloadId b = downloader.Fetch("https://cdn.example.com/b.png", Collect());
    downloader.Fetch("file:///x", Collect());
    EXPECT_EQ(downloader.Pending(), (std::vector<DownloadId>{a, b}));
    downloader.Fail(b, "network error: test");
    downloader.Complete(a, Picture{1, 1, {1, 2, 3, 4}});
    EXPECT_TRUE(results.empty());
    queue.Drain();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_NE(results[0].error.find("refused"), std::string::npos);
    EXPECT_EQ(results[1].error, "network error: test");
    EXPECT_TRUE(results[2].ok());
    EXPECT_EQ(downloader.requested().size(), 3u);
}

}  // namespace
}  // namespace engine::test
