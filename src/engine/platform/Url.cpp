// A deliberately narrow address parser: what reaches xdg-open or curl must be
// exactly an http(s) address, never an option, a local file or a hidden login.
#include "engine/platform/Url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

// Splits an http or https address into scheme, host, port and rest, and builds such addresses from
// parts. ParseWebUrl checks the raw characters first, then cuts off the scheme and the authority,
// and passes the host to ValidIpv6Literal or ValidRegName depending on a leading bracket. Each
// refusal goes through Fail, which writes the reason if the caller gave a place for it. MakeWebUrl
// works the other way, with EncodeUrlComponent for the query, and does not run its result through
// the parser.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// The cast matters because std::tolower is undefined for a negative char, which a byte from 0x80
// up can be.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool IsHostLabelChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
}

// Works on its own copy of the view, so the trailing dot is dropped for the checks only and stays
// in the parsed host. "a.b." passes, while "a..b" fails on its empty middle label.
bool ValidRegName(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);  // a fully qualified name
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    for (;;) {
        // find gives npos when no dot is left; min turns that into the host's length, which marks
        // the last label and ends the loop below.
        const size_t dot = std::min(host.find('.', start), host.size());
        std::string_view label = host.substr(start, dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (char c : label)
            if (!IsHostLabelChar(c)) return false;
        if (dot == host.size()) return true;
        start = dot + 1;
    }
}

// Checks the brackets, the permitted characters and that a colon is present: "[::1]" passes,
// "[1234]" does not.
bool ValidIpv6Literal(std::string_view host) {
    if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
    for (char c : host.substr(1, host.size() - 2))
        if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
    return host.find(':') != std::string_view::npos;
}

}  // namespace

std::string WebUrl::ToString() const {
    std::string out = scheme + "://" + host;
    // Port 0 means none was given, so no ":0" is written.
    if (port) {
        out += ':';
        out += std::to_string(port);
    }
    out += rest;
    return out;
}

std::optional<WebUrl> ParseWebUrl(std::string_view text, std::string* error) {
    // The comma operator runs Fail for its message, then yields nullopt as the value returned; the
    // refusals below use the same form.
    if (text.empty()) return Fail(error, "empty address"), std::nullopt;
    if (text.size() > 8192) return Fail(error, "address longer than 8192 characters"), std::nullopt;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return Fail(error, "address contains a space or control character"), std::nullopt;
    }
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos) return Fail(error, "address has no scheme"), std::nullopt;
    WebUrl url;
    for (char c : text.substr(0, colon)) url.scheme += Lower(c);
    if (url.scheme != "http" && url.scheme != "https")
        return Fail(error, "scheme '" + url.scheme + "' is not http or https"), std::nullopt;
    std::string_view after = text.substr(colon + 1);
    if (after.substr(0, 2) != "//") return Fail(error, "address has no '//' after the scheme"), std::nullopt;
    after.remove_prefix(2);
    // The authority ends at the first of these three, so an '@' or a colon later in the path or
    // query is not taken for a login or port.
    const size_t end = after.find_first_of("/?#");
    std::string_view authority = after.substr(0, end);
    std::string_view rest = end == std::string_view::npos ? std::string_view{} : after.substr(end);
    if (authority.find('@') != std::string_view::npos)
        return Fail(error, "address carries a user name or password"), std::nullopt;
    if (authority.find('\\') != std::string_view::npos)
        return Fail(error, "address contains a backslash in its host"), std::nullopt;

    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return Fail(error, "unclosed IPv6 host"), std::nullopt;
        host = authority.substr(0, close + 1);
        std::string_view tail = authority.substr(close + 1);
        if (!tail.empty()) {
            if (tail.front() != ':') return Fail(error, "unexpected text after the IPv6 host"), std::nullopt;
            port = tail.substr(1);
        }
        if (!ValidIpv6Literal(host)) return Fail(error, "malformed IPv6 host"), std::nullopt;
    } else {
        // With "a:b:80" the last colon splits off "80" and leaves "a:b", which ValidRegName
        // refuses because of its colon.
        const size_t c = authority.rfind(':');
        if (c != std::string_view::npos) {
            host = authority.substr(0, c);
            port = authority.substr(c + 1);
        }
        if (!ValidRegName(host)) return Fail(error, "missing or malformed host"), std::nullopt;
    }
    for (char ch : host) url.host += Lower(ch);
    // The ends_with test catches "host:", whose empty port would otherwise pass as no port at all.
    if (!port.empty() || authority.ends_with(':')) {
        int value = 0;
        // from_chars stops at the first non-digit and reports overflow in ec, so "80x" fails on p
        // and "99999999999" on ec. It does accept a minus sign, which the lower bound then
        // refuses.
        auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (port.empty() || ec != std::errc{} || p != port.data() + port.size() || value < 1 || value > 65535)
            return Fail(error, "bad port '" + std::string(port) + "'"), std::nullopt;
        url.port = value;
    }
    url.rest = rest.empty() ? "/" : (rest.front() == '/' ? std::string(rest) : "/" + std::string(rest));
    return url;
}

std::string EncodeUrlComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // As an unsigned value the byte shifts to an index from 0 to 15. A space, 0x20, becomes
        // "%20".
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

std::string MakeWebUrl(std::string_view scheme, std::string_view host, std::string_view path,
                       const std::vector<std::pair<std::string, std::string>>& query) {
    std::string out = std::string(scheme) + "://" + std::string(host);
    // Keeps the host and path apart: host "h" and path "a" give "h/a".
    if (path.empty() || path.front() != '/') out += '/';
    out += path;
    char sep = '?';
    for (const auto& [k, v] : query) {
        out += sep;
        out += EncodeUrlComponent(k) + "=" + EncodeUrlComponent(v);
        sep = '&';
    }
    return out;
}

}  // namespace engine
