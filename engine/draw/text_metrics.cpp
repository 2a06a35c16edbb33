/*
 * Estimates how much room a text takes, from fixed tables of character advances, with no font
 * loaded. TextBounds asks TextWidth for the width, and TextWidth splits the text at each newline
 * and keeps the widest result of LineWidth. Nothing is kept between calls, so the same arguments
 * give the same box.
 */
#include "engine/draw/text_metrics.h"

#include <algorithm>
#include <array>

namespace fd::engine {

namespace {

// Advances of the characters 32..126 in hundredths of an em.
constexpr std::array<unsigned char, 95> kRegular = {
    31, 40, 46, 83, 63, 95, 78, 27, 39,  39, 50, 83, 31, 36, 31, 33, 63, 63, 63, 63, 63, 63, 63, 63,
    63, 63, 33, 33, 83, 83, 83, 53, 100, 68, 68, 69, 77, 63, 57, 77, 75, 29, 29, 65, 55, 86, 74, 78,
    60, 78, 69, 63, 61, 73, 68, 98, 68,  61, 68, 39, 33, 39, 83, 50, 50, 61, 63, 55, 63, 61, 35, 63,
    63, 27, 27, 57, 27, 97, 63, 61, 63,  63, 41, 52, 39, 63, 59, 81, 59, 59, 52, 63, 33, 63, 83};
// Indexed like the regular table, by character code less 32, so the order and the 95 entries must
// match.
constexpr std::array<unsigned char, 95> kBold = {
    34, 45,  52, 83, 69, 100, 87, 30, 45, 45, 52, 83, 38, 41,  38, 36, 69, 69,  69,
    69, 69,  69, 69, 69, 69,  69, 40, 40, 83, 83, 83, 58, 100, 77, 76, 73, 83,  68,
    68, 82,  83, 37, 37, 77,  63, 99, 83, 85, 73, 85, 77, 72,  68, 81, 77, 110, 77,
    72, 72,  45, 36, 45, 83,  50, 50, 67, 71, 59, 71, 67, 43,  71, 71, 34, 34,  66,
    34, 104, 71, 68, 71, 71,  49, 59, 47, 71, 65, 92, 64, 65,  58, 71, 36, 71,  83};

float LineWidth(std::string_view line, float size, bool bold) {
    const auto& advances = bold ? kBold : kRegular;
    int hundredths = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // The range keeps the index within 0..94. Control bytes and 127 fall to the other branch
        // and count one em, while UTF-8 continuation bytes add nothing, so a two-byte letter
        // counts once.
        if (c >= 32 && c < 127) {
            hundredths += advances[c - 32];
        } else if ((c & 0xC0) != 0x80) {
            hundredths += 100;  // the first byte of a character beyond ASCII
        }
    }
    // "AB" in regular at size 30: 68 + 68 = 136 hundredths, so 40.8 units.
    return static_cast<float>(hundredths) / 100.0f * size;
}

}  // namespace

float TextWidth(std::string_view text, float size, bool bold) {
    float widest = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // On the last line `end` is npos and substr cuts the huge length down to what is left.
        widest = std::max(widest, LineWidth(text.substr(start, end - start), size, bold));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return widest;
}

TextBox TextBounds(std::string_view text, float x, float y, float size, int align, bool bold) {
    const float w = TextWidth(text, size, bold);
    // An empty text still counts as one line, so its box has height but no width.
    const auto lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    const float h = size * kLineSkip * lines;
    const float left = align < 0 ? x : align > 0 ? x - w : x - w / 2;
    return {left, y - h / 2, w, h};
}

}  // namespace fd::engine
