// Greedy word wrapping: break at the last space that fits, or inside a word
// that is wider than the whole line.
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace engine::render {

// Decodes a text into code points, then places them one by one along a pen, starting a new line at
// '\n' or where a glyph would pass the wrap width. Lines and glyphs refer to each other by index:
// a line names a run of glyphs, a glyph holds its line number, and x starts again from the left on
// each line. A space that a line was wrapped at stays in the glyph list but lies in no line's run.
// A last pass trims trailing spaces from the widths and works out the block size.
void TextLayout::DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        char32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6) {
            len = 2;
        } else if ((c >> 4) == 0xE) {
            len = 3;
        } else if ((c >> 3) == 0x1E) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= n;
            // The mask keeps the payload bits of the lead byte: five, four or three for lengths 2,
            // 3 and 4. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
            char32_t v = c & (0x3F >> (len - 1));
            for (std::size_t k = 1; ok && k < len; ++k) {
                if ((s[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    v = (v << 6) | (s[i + k] & 0x3F);
            }
            if (ok && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
                cp = v;
            } else {
                // Only the lead byte is used up, so the bytes after it are decoded afresh: E2 41
                // gives U+FFFD and then 'A'.
                len = 1;
            }
        } else if (c >= 0x80) {
            cp = 0xFFFD;
        }
        out.push_back(cp);
        i += len;
    }
}

float TextLayout::LineAdvance(FontLibrary& fonts, FontFace face, int pixelSize, float lineSpacing) {
    // The floor keeps lines moving downwards when the spacing is zero or negative.
    return static_cast<float>(fonts.LineSkip(face, pixelSize)) * std::max(lineSpacing, 0.1f);
}

glm::vec2 TextLayout::Layout(FontLibrary& fonts, std::string_view text, FontFace face,
                             int pixelSize, float wrapWidth, float lineSpacing,
                             std::vector<PlacedGlyph>& glyphs, std::vector<TextLine>& lines) {
    thread_local std::vector<char32_t> cps;
    DecodeUtf8(text, cps);
    glyphs.clear();
    lines.clear();
    const int size = FontLibrary::ClampSize(pixelSize);

    TextLine line;
    float pen = 0.0f;
    char32_t prev = 0;
    int lastSpace = -1;  // glyph index of the last space on the current line

    // Closes the current line. The next one starts at the end of the glyph list, so this fits only
    // when no glyph already placed has to move down.
    auto finishLine = [&](int endGlyph, float width) {
        line.glyphCount = endGlyph - line.firstGlyph;
        line.width = width;
        lines.push_back(line);
        line = TextLine{};
        line.firstGlyph = static_cast<int>(glyphs.size());
    };
    // Re-place glyphs [from, end) at the start of a new line.
    auto reflow = [&](int from) {
        float x = 0.0f;
        char32_t p = 0;
        for (std::size_t g = static_cast<std::size_t>(from); g < glyphs.size(); ++g) {
            x += fonts.Kerning(face, size, p, glyphs[g].cp);
            glyphs[g].x = x;
            // The finished line must already be in `lines`, as its size is then the index of the
            // new line.
            glyphs[g].line = static_cast<int>(lines.size());
            x += fonts.Advance(face, size, glyphs[g].cp);
            p = glyphs[g].cp;
        }
        return x;
    };

    for (char32_t cp : cps) {
        // Skipping '\r' makes "\r\n" a single break.
        if (cp == '\r') continue;
        if (cp == '\n') {
            finishLine(static_cast<int>(glyphs.size()), pen);
            pen = 0.0f;
            prev = 0;
            lastSpace = -1;
            continue;
        }
        if (cp == '\t') cp = ' ';
        const float kern = fonts.Kerning(face, size, prev, cp);
        const float adv = fonts.Advance(face, size, cp);
        const bool lineHasGlyphs = static_cast<int>(glyphs.size()) > line.firstGlyph;
        // A space never wraps, so it may hang past the width, and a line without glyphs takes the
        // next one however wide it is. With 10 px glyphs, no kerning and width 45, "ab cd"
        // overflows at 'd' (40 + 10): the first line ends at 20, 'c' moves to x 0 and 'd' follows
        // at 10.
        if (wrapWidth > 0.0f && cp != ' ' && lineHasGlyphs && pen + kern + adv > wrapWidth) {
            if (lastSpace >= line.firstGlyph) {
                // Break at the last space: it ends this line, the rest moves down.
                const float width = glyphs[static_cast<std::size_t>(lastSpace)].x;
                const int next = lastSpace + 1;
                line.glyphCount = lastSpace - line.firstGlyph;
                line.width = width;
                lines.push_back(line);
                line = TextLine{};
                line.firstGlyph = next;
                pen = reflow(next);
            } else {
                finishLine(static_cast<int>(glyphs.size()), pen);
                pen = 0.0f;
            }
            // The left neighbour may have changed with the break, so the kerning is looked up
            // again below against the new line's last glyph, or against 0 if it has none.
            prev = glyphs.size() > static_cast<std::size_t>(line.firstGlyph) ? glyphs.back().cp : 0;
            lastSpace = -1;
        }
        const float k = fonts.Kerning(face, size, prev, cp);
        PlacedGlyph g;
        g.cp = cp;
        g.x = pen + k;
        g.line = static_cast<int>(lines.size());
        if (cp == ' ') lastSpace = static_cast<int>(glyphs.size());
        glyphs.push_back(g);
        pen += k + adv;
        prev = cp;
    }
    // Runs for an empty text too, which therefore has one line and the height of one line.
    finishLine(static_cast<int>(glyphs.size()), pen);

    // Trailing spaces do not count towards a line's width (alignment looks off otherwise).
    float maxWidth = 0.0f;
    // Only the width changes; the spaces stay in the line's glyph run.
    for (TextLine& l : lines) {
        int end = l.firstGlyph + l.glyphCount;
        while (end > l.firstGlyph && glyphs[static_cast<std::size_t>(end - 1)].cp == ' ') --end;
        if (end < l.firstGlyph + l.glyphCount)
            l.width =
                end > l.firstGlyph
                    ? glyphs[static_cast<std::size_t>(end - 1)].x +
                          fonts.Advance(face, size, glyphs[static_cast<std::size_t>(end - 1)].cp)
                    : 0.0f;
        maxWidth = std::max(maxWidth, l.width);
    }
    const float advance = LineAdvance(fonts, face, size, lineSpacing);
    // Line spacing counts only between lines: three lines with advance 30 and font height 28 make
    // 88.
    const float height = lines.empty() ? 0.0f
                                       : advance * static_cast<float>(lines.size() - 1) +
                                             static_cast<float>(fonts.Height(face, size));
    return {maxWidth, height};
}

}  // namespace engine::render
