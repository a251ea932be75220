/*
 * Text helpers: splitting at separator characters, wrapping at spaces, and filling number
 * placeholders at run time.
 */
#include "app/TextUtil.h"

#include "engine/Log.h"
#include <cstdio>

std::vector<std::string> split(std::string_view text, std::string_view separators) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The extra pass at i == text.size() closes the last piece. Empty pieces are dropped:
        // "1,,2" split at "," gives "1" and "2".
        if (i == text.size() || separators.find(text[i]) != std::string_view::npos) {
            if (i > start) out.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::string addLineFeedToStrBySize(std::string_view input, int size) {
    std::string text;
    text.reserve(input.size());
    for (char c : input)
        if (c != '\n') text.push_back(c);
    if (size <= 0) return text;

    std::string out;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        // `size` is a minimum, not a maximum: the cut moves right to the next space, so words stay
        // whole. With size 6, "hello big world" starts at 6, cuts at 9 and gives "hello big" and
        // "world", each followed by a line feed.
        std::size_t cut = lineStart + static_cast<std::size_t>(size);
        while (cut < text.size() && text[cut] != ' ')
            ++cut;
        if (cut > text.size()) cut = text.size();
        out.append(text, lineStart, cut - lineStart);
        out.push_back('\n');
        if (cut < text.size()) {
            lineStart = cut + 1; // the space at the cut is dropped
        } else {
            break;
        }
    }
    return out;
}

std::string formatText(std::string_view format, std::initializer_list<long long> values) {
    std::string out;
    auto next = values.begin();
    bool complained = false;
    auto complain = [&](const char* why) {
        // One message per call at most, however many faults the format has.
        if (!complained)
            engine::logError("formatText: %s in \"%.*s\"", why, int(format.size()), format.data());
        complained = true;
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out.push_back('%');
            ++i;
        } else if (i + 1 < format.size() && format[i + 1] == 'd') {
            if (next != values.end()) {
                out += std::to_string(*next++);
            } else {
                // The placeholder is left out of the result and the rest of the text still
                // follows.
                complain("more placeholders than values");
            }
            ++i;
        } else {
            complain("unsupported directive");
            // Only the '%' is written here; the next pass copies the character after it, so "%s"
            // comes out unchanged.
            out.push_back('%');
        }
    }
    if (next != values.end()) complain("more values than placeholders");
    return out;
}
