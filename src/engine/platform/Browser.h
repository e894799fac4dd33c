// Opening a web address in the system browser.
// Only http and https addresses are opened; anything else is refused with a warning.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Browser {
public:
    virtual ~Browser() = default;
    // Validates `url` and hands it to the browser without waiting for it.
    // False when the address was refused or the browser could not be started.
    bool Open(std::string_view url);

protected:
    // Receives only addresses that passed validation, normalised.
    virtual bool Launch(const std::string& url) = 0;
};

// The desktop: `xdg-open <url>` started with an argument vector, no shell.
class DesktopBrowser final : public Browser {
public:
    explicit DesktopBrowser(std::string program = "xdg-open") : program_(std::move(program)) {}

private:
    bool Launch(const std::string& url) override;
    std::string program_;
};

// Tests and headless runs: remembers what it was asked to open, starts nothing.
class RecordingBrowser final : public Browser {
public:
    const std::vector<std::string>& opened() const { return opened_; }
    void Clear() { opened_.clear(); }

private:
    bool Launch(const std::string& url) override {
        opened_.push_back(url);
        return true;
    }
    std::vector<std::string> opened_;
};

}  // namespace engine
