// The process-wide platform services and their hook into the frame loop.
// Game code reaches every service through here; the app installs the backends once at start-up.
#pragma once

#include <memory>

#include "engine/platform/AdService.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Browser.h"
#include "engine/platform/HouseAdService.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/PictureDownloader.h"

namespace engine::Platform {

// Work for the main thread; drained at the start of every frame (Input phase).
MainThreadQueue& MainThread();

Browser& Browser();
AppControl& App();
AdService& Ads();
PictureDownloader& Pictures();
NotificationService& Notifications();

// The desktop: xdg-open, the house advertisements on real time, curl, notify-send.
void InstallDesktop(HouseAdConfig ads = {});
// Headless runs and tests: nothing leaves the process. The browser, downloads
// and notifications record what was asked; advertisements are the house
// provider on `ads` (pass a clock to make it follow game time); quitting still
// ends the run.
void InstallHeadless(HouseAdConfig ads = {});
// Replace one service (tests).
void SetBrowser(std::unique_ptr<engine::Browser> b);
void SetApp(std::unique_ptr<AppControl> a);
void SetAds(std::unique_ptr<AdService> a);
void SetPictures(std::unique_ptr<PictureDownloader> p);
void SetNotifications(std::unique_ptr<NotificationService> n);
// Drops every service and anything still queued (end of process, tests).
void Shutdown();

// What the frame hook does each frame: ticks the services, then runs the
// queued main-thread work. Called by the hook; tests may call it directly.
void PumpFrame();

}  // namespace engine::Platform
