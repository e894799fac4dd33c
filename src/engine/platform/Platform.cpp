// The service table. Until the app installs its backends, the headless set is
// used, so a tool or a test that touches a service never opens a browser.
#include "engine/platform/Platform.h"

#include "engine/runtime/World.h"

namespace engine::Platform {

namespace {

// Runs at the start of every frame: rewards and pictures reach the game
// before its components update.
class PlatformHook final : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Platform; }
    void OnInput() override { PumpFrame(); }
};

// The queue is declared first, so it is destroyed last: the advertisement and picture services are
// built on a reference to it and must not outlive it.
struct Services {
    MainThreadQueue queue;
    std::unique_ptr<engine::Browser> browser;
    std::unique_ptr<AppControl> app;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<PictureDownloader> pictures;
    std::unique_ptr<NotificationService> notifications;
    PlatformHook hook;
    bool hooked = false;
};

// Built on the first call. The queue inside takes that calling thread as the main thread until one
// of the install functions binds it again.
Services& S() {
    static Services s;
    return s;
}

// May be called any number of times; the flag keeps the same hook from being added to the world
// twice.
void Hook() {
    Services& s = S();
    if (!s.hooked) {
        World::Get().AddSystem(&s.hook);
        s.hooked = true;
    }
}

// Calls `make` only while the slot is empty, so a backend installed earlier is kept. The check
// takes no lock, so threads must not race on the first use of a service.
template <class T, class F>
T& Ensure(std::unique_ptr<T>& slot, F make) {
    if (!slot) {
        slot = make();
        Hook();
    }
    return *slot;
}

}  // namespace

MainThreadQueue& MainThread() { return S().queue; }

engine::Browser& Browser() {
    return Ensure(S().browser, [] { return std::make_unique<RecordingBrowser>(); });
}
AppControl& App() {
    return Ensure(S().app, [] { return std::make_unique<RecordingAppControl>(); });
}
AdService& Ads() {
    return Ensure(S().ads, [] { return std::make_unique<HouseAdService>(S().queue); });
}
PictureDownloader& Pictures() {
    return Ensure(S().pictures, [] { return std::make_unique<RecordingPictureDownloader>(S().queue); });
}
NotificationService& Notifications() {
    return Ensure(S().notifications, [] {
        return std::make_unique<NotificationService>(std::make_unique<RecordingNotificationPresenter>());
    });
}

void InstallDesktop(HouseAdConfig ads) {
    Services& s = S();
    // The table may have been built by another thread, so the queue is bound to the installing
    // thread before any service is created on it.
    s.queue.BindToCurrentThread();
    s.browser = std::make_unique<DesktopBrowser>();
    s.app = std::make_unique<DesktopAppControl>();
    s.ads = std::make_unique<HouseAdService>(s.queue, std::move(ads));
    s.pictures = std::make_unique<CurlPictureDownloader>(s.queue);
    s.notifications = std::make_unique<NotificationService>(std::make_unique<DesktopNotificationPresenter>());
    Hook();
}

void InstallHeadless(HouseAdConfig ads) {
    Services& s = S();
    s.queue.BindToCurrentThread();
    s.browser = std::make_unique<RecordingBrowser>();
    s.app = std::make_unique<RecordingAppControl>();
    s.ads = std::make_unique<HouseAdService>(s.queue, std::move(ads));
    s.pictures = std::make_unique<RecordingPictureDownloader>(s.queue);
    s.notifications = std::make_unique<NotificationService>(std::make_unique<RecordingNotificationPresenter>());
    Hook();
}

// In this and the setters below, the old service is destroyed on assignment. Passing null empties
// the slot, and the next accessor call then creates the headless default.
void SetBrowser(std::unique_ptr<engine::Browser> b) { S().browser = std::move(b); Hook(); }
void SetApp(std::unique_ptr<AppControl> a) { S().app = std::move(a); Hook(); }
void SetAds(std::unique_ptr<AdService> a) { S().ads = std::move(a); Hook(); }
void SetPictures(std::unique_ptr<PictureDownloader> p) { S().pictures = std::move(p); Hook(); }
void SetNotifications(std::unique_ptr<NotificationService> n) { S().notifications = std::move(n); Hook(); }

void Shutdown() {
    Services& s = S();
    // The downloader first: its worker may still post to the queue.
    s.pictures.reset();
    // Drops finished work first, so that no queued callback remains while the other services are
    // torn down.
    s.queue.Clear();
    s.ads.reset();
    s.notifications.reset();
    s.browser.reset();
    s.app.reset();
    // Repeated for tasks posted while the services above were being destroyed.
    s.queue.Clear();
    // The world holds a bare pointer to the hook, so it is taken out here. Resetting the flag lets
    // a later install or accessor add it again.
    if (s.hooked) {
        World::Get().RemoveSystem(&s.hook);
        s.hooked = false;
    }
}

void PumpFrame() {
    Services& s = S();
    // The slots are tested directly because the accessors would create a missing service. Ticking
    // comes before the drain, so a task posted during a tick still runs in this frame.
    if (s.ads) s.ads->Tick();
    if (s.notifications) s.notifications->Tick();
    s.queue.Drain();
}

}  // namespace engine::Platform
