// Text layout: wrapping, line breaks and decoding, measured with the real
// DejaVu fonts (no GL needed).
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

using namespace engine::render;

// Holds the fonts and the two output lists. Layout refills the lists instead of adding to them, so
// a test can call it repeatedly and read the latest result.
class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a machine without the fonts
        // reports a skip and not a failure.
        if (!fonts_.Available(FontFace::Regular))
            GTEST_SKIP() << "DejaVu fonts not installed (fonts-dejavu-core)";
    }
    FontLibrary fonts_;
    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    const std::string text = "Player got Detected by the patrol guard near the dock";
    // A width limit of 0 turns wrapping off. This gives the height of a single line to compare
    // with.
    const glm::vec2 one =
        TextLayout::Layout(fonts_, text, FontFace::Regular, 24, 0.0f, 1.0f, glyphs_, lines_);
    ASSERT_EQ(lines_.size(), 1u);
    const glm::vec2 wrapped =
        TextLayout::Layout(fonts_, text, FontFace::Regular, 24, 200.0f, 1.0f, glyphs_, lines_);
    EXPECT_GE(lines_.size(), 3u);
    EXPECT_LE(wrapped.x, 200.0f);
    // Three or more lines must be taller than 2.5 single ones, so the height has to grow with the
    // line count.
    EXPECT_GT(wrapped.y, one.y * 2.5f);
    for (const TextLine& l : lines_) {
        EXPECT_LE(l.width, 200.0f);
        // Has to stop the test on failure: an empty line has no first glyph to look up.
        ASSERT_GT(l.glyphCount, 0);
        // Lines break between words, never inside one.
        EXPECT_NE(glyphs_[static_cast<std::size_t>(l.firstGlyph)].cp, U' ');
    }
    // Every letter of the text is placed exactly once.
    int letters = 0;
    // Spaces are left out on both sides of the comparison, because wrapping may drop them at a
    // break.
    for (const TextLine& l : lines_)
        for (int g = l.firstGlyph; g < l.firstGlyph + l.glyphCount; ++g)
            if (glyphs_[static_cast<std::size_t>(g)].cp != U' ') ++letters;
    EXPECT_EQ(letters, static_cast<int>(std::count_if(text.begin(), text.end(),
                                                      [](char c) { return c != ' '; })));
}

TEST_F(TextLayoutTest, NewlinesAndOverlongWords) {
    TextLayout::Layout(fonts_, "Mission\nFailed", FontFace::Bold, 30, 0.0f, 1.0f, glyphs_, lines_);
    EXPECT_EQ(lines_.size(), 2u);
    // A word without spaces offers no break point, so it has to be split between letters to stay
    // within 60.
    const glm::vec2 size = TextLayout::Layout(fonts_, "SUPERCALIFRAGILISTIC", FontFace::Bold, 30,
                                              60.0f, 1.0f, glyphs_, lines_);
    EXPECT_GT(lines_.size(), 2u);
    EXPECT_LE(size.x, 60.0f);
}

TEST_F(TextLayoutTest, BoldIsWiderAndSizeScales) {
    const float regular =
        TextLayout::Layout(fonts_, "RELOAD", FontFace::Regular, 20, 0, 1, glyphs_, lines_).x;
    const float bold =
        TextLayout::Layout(fonts_, "RELOAD", FontFace::Bold, 20, 0, 1, glyphs_, lines_).x;
    const float big =
        TextLayout::Layout(fonts_, "RELOAD", FontFace::Regular, 40, 0, 1, glyphs_, lines_).x;
    EXPECT_GT(bold, regular);
    // Allows some slack around an exact doubling, as glyph widths need not scale perfectly between
    // sizes.
    EXPECT_NEAR(big / regular, 2.0f, 0.15f);
}

TEST(TextDecode, MalformedUtf8BecomesReplacementCharacters) {
    std::vector<char32_t> out;
    // Sequences of one, two and three bytes become one code point each.
    TextLayout::DecodeUtf8("A\xC3\xA9\xE2\x9C\x93", out);
    EXPECT_EQ(out, (std::vector<char32_t>{U'A', U'\u00E9', U'\u2713'}));
    // 0xFF can never occur in UTF-8, and 0xC3 announces a second byte that doesn't come. Each
    // gives one replacement character, and the valid x before them survives.
    TextLayout::DecodeUtf8("x\xFF\xC3", out);  // stray byte and a cut-off sequence
    EXPECT_EQ(out, (std::vector<char32_t>{U'x', 0xFFFD, 0xFFFD}));
    // These bytes would decode to U+D800, which UTF-8 forbids. Only the first result is checked,
    // so the number of replacements is left open.
    TextLayout::DecodeUtf8("\xED\xA0\x80", out);  // encoded surrogate
    EXPECT_EQ(out.front(), 0xFFFDu);
}

TEST(FontLibrary, MissingFontFolderDrawsNothingButDoesNotFail) {
    FontLibrary fonts("/nonexistent/fonts");
    EXPECT_FALSE(fonts.Available(FontFace::Bold));
    std::vector<PlacedGlyph> g;
    std::vector<TextLine> l;
    const glm::vec2 size = TextLayout::Layout(fonts, "Coins", FontFace::Bold, 20, 0, 1, g, l);
    // Without a font the text has no width, and the glyph request below answers false instead of
    // failing hard.
    EXPECT_EQ(size.x, 0.0f);
    GlyphBitmap bmp;
    EXPECT_FALSE(fonts.Rasterize(FontFace::Bold, 20, U'C', bmp));
}
