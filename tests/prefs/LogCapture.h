// Catches what the code under test logs through spdlog while it is alive, so
// a test can assert the exact error lines instead of letting them scroll by.
#pragma once

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace engine::test {

class LogCapture {
public:
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)),
          previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("", sink_);
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Messages at error level or above, oldest first.
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& message : sink_->last_raw()) {
            if (message.level >= spdlog::level::err)
                lines.emplace_back(message.payload.data(), message.payload.size());
        }
        return lines;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace engine::test
