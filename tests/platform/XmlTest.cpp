// Reading the cross-promotion catalogue kind of XML: selection by path,
// children by position whatever their names, and refusal of broken or hostile text.
#include <gtest/gtest.h>

#include "PlatformTest.h"
#include "engine/platform/Xml.h"

namespace engine::test {
namespace {

class XmlTest : public PlatformTest {};

TEST_F(XmlTest, AppsAreSelectedInDocumentOrderAndTheirChildrenTakenByPosition) {
    const char* text = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <apps>
    <app>
      <link>https://store.example.com/a</link>
      <!-- a comment is not a child -->
      <image>https://cdn.example.com/a.png</image>
      <show>1</show>
    </app>
    <app><x>https://store.example.com/b</x><y>https://cdn.example.com/b.png</y><z>0</z></app>
  </apps>
  <more><apps><app><only>c</only></app></apps></more>
</root>)";
    std::string why;
    auto doc = XmlDocument::Parse(text, &why);
    ASSERT_TRUE(doc) << why;
    auto apps = doc->Select("//apps/app", &why);
    ASSERT_EQ(apps.size(), 3u) << why;
    XmlNode first = apps[0].child(0);
    EXPECT_EQ(first.text(), "https://store.example.com/a");
    EXPECT_EQ(first.nextSibling().text(), "https://cdn.example.com/a.png");
    EXPECT_EQ(first.nextSibling().nextSibling().text(), "1");
    EXPECT_EQ(apps[1].children().size(), 3u);
    EXPECT_EQ(apps[1].child(2).text(), "0");
    EXPECT_EQ(apps[1].child(0).name(), "x");
    EXPECT_EQ(apps[2].child(0).text(), "c");
    EXPECT_FALSE(apps[2].child(1)) << "a missing child is an invalid node, not a crash";
    EXPECT_EQ(apps[2].child(1).text(), "");
    EXPECT_FALSE(apps[2].child(0).nextSibling());
}

TEST_F(XmlTest, BrokenTextAndBadPathsAreRefusedWithAReason) {
    std::string why;
    for (const char* bad : {"", "<apps><app></apps>", "not xml at all", "<a></a><b></b>", "<a>&bogus;</a"}) {
        why.clear();
        EXPECT_FALSE(XmlDocument::Parse(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
    auto doc = XmlDocument::Parse("<apps><app/></apps>");
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->Select("//apps/app[", &why).empty());
    EXPECT_NE(why.find("bad XPath"), std::string::npos) << why;
    EXPECT_TRUE(doc->Select("count(//app)", &why).empty());
    EXPECT_NE(why.find("does not select nodes"), std::string::npos) << why;
}

TEST_F(XmlTest, EntitiesAreNeverExpandedOrFetched) {
    const char* text = R"(<?xml version="1.0"?>
<!DOCTYPE apps [
  <!ENTITY secret SYSTEM "file:///etc/passwd">
  <!ENTITY lol "lollollollollollollollollollol">
]>
<apps><app><link>&secret;</link><image>&lol;&lol;</image><show>1</show></app></apps>)";
    std::string why;
    auto doc = XmlDocument::Parse(text, &why);
    ASSERT_TRUE(doc) << why;
    auto apps = doc->Select("//apps/app");
    ASSERT_EQ(apps.size(), 1u);
    EXPECT_EQ(apps[0].child(0).text(), "&secret;");
    EXPECT_EQ(apps[0].child(1).text(), "&lol;&lol;");
}

}  // namespace
}  // namespace engine::test
