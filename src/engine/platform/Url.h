// Web addresses the game may hand to the browser or the downloader.
// Only absolute http and https addresses with a plain host pass; everything else is refused with a reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct WebUrl {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case; IPv6 literals keep their brackets
    int port = 0;        // 0: the scheme's default
    std::string rest;    // path, query and fragment as given ("/" when empty)
    // The address as it is handed on: scheme and host normalised, the rest untouched.
    std::string ToString() const;
};

// Parses `text` as an absolute http(s) address. Refuses (with the reason in
// `error`) other schemes, a missing or malformed host, user names and
// passwords in the address, a bad port, and any space or control character.
std::optional<WebUrl> ParseWebUrl(std::string_view text, std::string* error = nullptr);

// Percent-encodes everything but the unreserved characters (RFC 3986).
std::string EncodeUrlComponent(std::string_view text);

// "https://host/path?k=v&k2=v2" with the query values encoded.
std::string MakeWebUrl(std::string_view scheme, std::string_view host, std::string_view path,
                       const std::vector<std::pair<std::string, std::string>>& query = {});

}  // namespace engine
