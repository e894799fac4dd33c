// Which addresses may reach the browser or the downloader, and that the
// browser is handed exactly the validated address.
#include <gtest/gtest.h>

#include "PlatformTest.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Url.h"

namespace engine::test {
namespace {

class UrlTest : public PlatformTest {};

TEST_F(UrlTest, OnlyPlainHttpAndHttpsAddressesPass) {
    struct Case {
        const char* text;
        const char* normalised;  // null: refused
    };
    const Case cases[] = {
        {"https://play.example.com/store/apps/details?id=com.maker.game", "https://play.example.com/store/apps/details?id=com.maker.game"},
        {"HTTP://Example.COM", "http://example.com/"},
        {"http://example.com:8080/a#frag", "http://example.com:8080/a#frag"},
        {"https://example.com?q=1", "https://example.com/?q=1"},
        {"http://127.0.0.1:9/x.png", "http://127.0.0.1:9/x.png"},
        {"http://[::1]:80/", "http://[::1]:80/"},
        {"https://example.com./", "https://example.com./"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.com/a", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"--help", nullptr},
        {"example.com", nullptr},
        {"https:/example.com", nullptr},
        {"https://", nullptr},
        {"https://user:pass@example.com/", nullptr},
        {"https://exa mple.com/", nullptr},
        {"https://example.com/a b", nullptr},
        {"https://example.com/\n", nullptr},
        {"https://example.com:0/", nullptr},
        {"https://example.com:65536/", nullptr},
        {"https://example.com:/", nullptr},
        {"https://example.com:80x/", nullptr},
        {"https://-bad.example.com/", nullptr},
        {"https://a..b/", nullptr},
        {"https://exa_mple.com/", nullptr},
        {"https://[::1/", nullptr},
        {"https://example.com\\@evil.com/", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        std::string why;
        auto url = ParseWebUrl(c.text, &why);
        if (c.normalised) {
            ASSERT_TRUE(url) << c.text << ": " << why;
            EXPECT_EQ(url->ToString(), c.normalised) << c.text;
        } else {
            EXPECT_FALSE(url) << c.text << " was accepted as " << url->ToString();
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
}

TEST_F(UrlTest, BuiltAddressesEncodeTheirQueryValues) {
    const std::string url = MakeWebUrl("https", "play.example.com", "/store/apps/details",
                                       {{"id", "com.maker.game"}, {"q", "a b&c=d/é"}});
    EXPECT_EQ(url, "https://play.example.com/store/apps/details?id=com.maker.game&q=a%20b%26c%3Dd%2F%C3%A9");
    EXPECT_TRUE(ParseWebUrl(url));
}

TEST_F(UrlTest, TheBrowserOpensValidatedAddressesAndWarnsAboutTheRest) {
    RecordingBrowser browser;
    EXPECT_TRUE(browser.Open("HTTPS://Play.Example.com/store/apps/dev?id=Maker"));
    EXPECT_FALSE(browser.Open("file:///home/player/.ssh/id_rsa"));
    EXPECT_FALSE(browser.Open("-a evil"));
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{"https://play.example.com/store/apps/dev?id=Maker"}));
    const auto warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("not opening 'file:///home/player/.ssh/id_rsa'"), std::string::npos) << warnings[0];
}

TEST_F(UrlTest, TheDesktopBrowserStartsItsProgramWithoutWaitingAndReportsAMissingOne) {
    // `true` stands in for xdg-open: the spawn path runs, no browser opens.
    DesktopBrowser works("true");
    EXPECT_TRUE(works.Open("https://example.com/"));
    DesktopBrowser missing("hc-no-such-browser-program");
    EXPECT_FALSE(missing.Open("https://example.com/"));
    const auto warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot open"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace engine::test
