// Text helpers shared by every screen and table: field splitting, word wrap and a checked number formatter.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// Fields of `text` split at any character of `separators`; empty fields are dropped.
std::vector<std::string> split(std::string_view text, std::string_view separators = "\t");

// Word wrap at spaces counting bytes: every line holds at least `size` bytes unless the text ends,
// a longer word stays whole, every line ends with '\n'. Newlines in the input are removed first;
// size <= 0 returns the text without its newlines.
std::string addLineFeedToStrBySize(std::string_view text, int size);

// Fills each "%d" of `format` with the next number ("%%" is a literal '%'). Any other directive, or a
// count that does not match, is reported on the console and the text is still filled as far as it goes,
// so a wrong text can never read past its arguments.
std::string formatText(std::string_view format, std::initializer_list<long long> values);
