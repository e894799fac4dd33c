// The browser service: one validation for every backend, so a test backend
// sees exactly what the desktop would have opened.
#include "engine/platform/Browser.h"

#include "engine/platform/Spawn.h"
#include "engine/platform/Url.h"
#include "engine/runtime/Log.h"

namespace engine {

bool Browser::Open(std::string_view url) {
    std::string why;
    auto parsed = ParseWebUrl(url, &why);
    if (!parsed) {
        LogWarning("not opening '{}' in the browser: {}", url.substr(0, 200), why);
        return false;
    }
    return Launch(parsed->ToString());
}

bool DesktopBrowser::Launch(const std::string& url) {
    std::string why;
    if (!detail::SpawnDetached({program_, url}, &why)) {
        LogWarning("cannot open '{}' in the browser: {}", url, why);
        return false;
    }
    return true;
}

}  // namespace engine
