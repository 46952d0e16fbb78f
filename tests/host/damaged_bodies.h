#pragma once

// Request bodies that no page sends but a damaged or hostile caller could,
// each with the fault the dispatcher names. Shared by the dispatcher's tests
// and the fuzz driver, which starts from them.

#include <string>
#include <vector>

namespace scoreharbour::testing {

struct DamagedBody {
    std::string label;
    std::string body;
    std::string fault;  // after "Could not read the arguments of command {}: "
};

inline std::string nested(const std::string& open, const std::string& close, std::size_t depth) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += "0";
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

inline const std::vector<DamagedBody>& damaged_bodies() {
    static const std::vector<DamagedBody> bodies = {
        {"DeepArrays", "{\"project\":\"/p\",\"categories\":" + nested("[", "]", 100000) + "}",
         "nesting deeper than 127 levels at line 1, column 156"},
        {"DeepObjects", nested("{\"a\":", "}", 100000), "nesting deeper than 127 levels at line 1, column 636"},
        {"NotUtf8InAString", "{\"project\":\"\xff\"}",
         "syntax error at line 1, column 13: invalid string: ill-formed UTF-8 byte"},
        {"CharacterCutInALiteral", "{\"a\": \xC3\xA9}", "syntax error at line 1, column 7: invalid literal"},
        {"CutCharacterAtTheEnd", "{\"a\": \"\xC3", "syntax error at line 1, column 8: invalid string: ill-formed UTF-8 byte"},
        {"ControlCharacterInAString", "{\"a\": \"x\x01\"}",
         "syntax error at line 1, column 9: invalid string: control character U+0001 (SOH) must be escaped to "
         "\\u0001"},
        {"NulInALiteral", std::string("{\"a\": nu\0ll}", 12), "syntax error at line 1, column 9: invalid literal"},
        {"LoneSurrogate", "{\"a\": \"\\ud800\"}",
         "syntax error at line 1, column 14: invalid string: surrogate U+D800..U+DBFF must be followed by "
         "U+DC00..U+DFFF"},
        {"NumberOverflow", "{\"a\": 1e999}", "syntax error at line 1, column 11: number overflow parsing '1e999'"},
        {"Unfinished", "{\"a\":\n 1", "syntax error at line 2, column 2: unexpected end of input; expected '}'"},
        {"ByteOrderMark", "\xEF\xBB\xBF{}", "syntax error at line 1, column 1: unexpected byte-order mark"},
        {"NotAnObject", "[1]", "they must be one JSON object"},
    };
    return bodies;
}

}  // namespace scoreharbour::testing
