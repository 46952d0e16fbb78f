/*
 * Checks that picking chosen members out of a JSON text gives the same answer as parsing the whole
 * text first and picking them afterwards. In the comparison tests a document goes down both routes
 * and the results are compared, so the documents carry no expected values of their own. The first
 * part compares peeks of texts in memory; the second writes documents to disk and compares the
 * file kind, version and counts that the host derives from them. The remaining tests cover size
 * and file-type limits, the merging of request paths, and the session files listed in an
 * assignment's summary.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assignments/assignment_folders.h"
#include "project/file_entries.h"
#include "project/file_kinds.h"
#include "project/json_peek.h"
#include "assignments/assignment_code.h"
#include "assignments/whole_numbers.h"
#include "project/project_basics.h"
#include "storage/json_text.h"
#include "storage/unicode_text.h"
#include "test_folder.h"

namespace scoreharbour {

// Readable failures: a peek shown as JSON.
static Json describe(const JsonPeek& peek) {
    Json members = Json::object();
    for (const auto& member : peek.members) members[member.key] = describe(member);
    return {{"type", Json(peek.type).type_name()}, {"scalar", peek.scalar}, {"size", peek.size}, {"members", members}};
}
// GoogleTest looks for PrintTo in the namespace of the printed type, so it stands outside the
// unnamed namespace below. If it moved in there, the lookup would miss it and failure messages
// would lose the JSON form.
void PrintTo(const JsonPeek& peek, std::ostream* out) { *out << describe(peek).dump(); }

namespace {

using namespace std::string_literals;
using testing::TestFolder;

// A request that reaches into nested objects, arrays and scalars alike.
const JsonPeekRequest& deep_request() {
    // The path a is also the start of a, b, c, so one node of the request is both wanted for
    // itself and passed through. Names such as skip and rest in the documents below are absent
    // here; their values still have to be valid for the text to be accepted.
    static const JsonPeekRequest request{{"a"},          {"a", "b", "c"}, {"list"},          {"text"},
                                         {"n"},          {"session", "classList", "students"},
                                         {"session", "sessionVersion"}, {"x", "y"}};
    return request;
}

// The reference: the whole value parsed as the host reads a JSON file, then peeked.
std::optional<JsonPeek> by_full_parse(std::string_view text, const JsonPeekRequest& request) {
    // UTF-8 is judged over the whole text before the grammar is, so a bad byte refuses the
    // document even inside a string that the request does not ask for.
    if (!is_valid_utf8(text)) return std::nullopt;
    auto value = parse_json_text(text);
    if (!value.ok()) return std::nullopt;
    return peek_json_value(*value, request);
}

// Repeats open, puts inner in the middle and repeats close: a depth of 2 with [ and ] around
// nothing gives [[]]. An empty close leaves the brackets unclosed, for texts that are both deep
// and invalid.
std::string nested(std::size_t depth, std::string_view open, std::string_view inner, std::string_view close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

struct PeekCase {
    std::string name;
    // A std::string and not a C string, because some documents contain NUL bytes and go on after
    // them.
    std::string text;
};

std::vector<PeekCase> tricky_documents() {
    std::string many;
    for (int i = 0; i < 50000; ++i) many += (i ? "," : "") + std::to_string(i);
    std::string many_members;
    // The names repeat after 4000, so the 5000 members have 4000 distinct names: 0 to 999 come
    // twice, and name 0 ends with [4000] in place of [0]. Counting members as they pass by would
    // give 5000 where the parsed object has 4000.
    for (int i = 0; i < 5000; ++i) many_members += (i ? ",\"" : "\"") + std::to_string(i % 4000) + "\":[" + std::to_string(i) + "]";
    // Literals with a NUL byte carry the s suffix, since a plain literal would be cut at the first
    // NUL when it becomes a std::string. The byte-order mark case is split into two literals
    // because the 1 would otherwise be read as another digit of the \xBF escape. The surrounding
    // object counts as a level of nesting: max_json_nesting - 1 objects inside the member a make
    // exactly max_json_nesting, while max_json_nesting arrays inside skip make one too many.
    return {
        {"empty object", "{}"},
        {"empty text", ""},
        {"only white space", " \n\t\r "},
        {"nested members", R"({"a":{"b":{"c":[1,2,{"d":3}]},"z":null},"list":[[],{},[[]]],"text":"t","n":-1.5e3})"},
        {"wanted member of every type",
         R"({"a":true,"list":"not a list","text":["not","text"],"n":null,"x":{"y":false}})"},
        {"huge array", "{\"list\":[" + many + "],\"session\":{\"classList\":{\"students\":[" + many + "]}}}"},
        {"huge object with repeated names", "{\"session\":{\"classList\":{\"students\":{" + many_members + "}}}}"},
        {"repeated member: last wins", R"({"a":{"b":{"c":1}},"a":{"x":2},"n":1,"n":"two"})"},
        {"repeated member inside", R"({"session":{"classList":{"students":[1,2]},"classList":5}})"},
        {"repeated names counted once", R"({"a":{"k":1,"k":2,"j":3},"x":{"y":1,"y":[]}})"},
        {"escaped member names", R"({"\u0061":{"\u0062":{"c":{}}},"t\u0065xt":"\u00e9\n\"","x\/":1})"},
        {"escaped text value", R"({"text":"tab\tquote\"slash\\ \ud83d\ude00 \u0000"})"},
        {"plain text value", "{\"text\":\"caf\xC3\xA9 \x7F \xF0\x9F\x98\x80\"}"},
        {"array root", R"([{"a":1},{"list":[]}])"},
        {"string root", R"("a")"},
        {"number root", "42"},
        {"null root", "null"},
        {"boolean root", " true "},
        {"numbers", R"({"n":[0,-0,1E+2,1e-2,-0.0e-0,18446744073709551615,18446744073709551616,-9223372036854775809]})"},
        {"unsigned number", R"({"n":18446744073709551615})"},
        {"large integer becomes a double", R"({"n":18446744073709551616})"},
        {"negative integer", R"({"n":-9223372036854775808})"},
        {"tiny number is fine", R"({"n":1e-400,"list":[1e-400]})"},
        {"overflowing number", R"({"list":[1e400]})"},
        {"overflowing wanted number", R"({"n":-1e309})"},
        {"long integer within range", "{\"list\":[" + std::string(300, '9') + "]}"},
        {"long integer out of range", "{\"list\":[" + std::string(400, '9') + "]}"},
        {"long fraction", "{\"n\":0." + std::string(500, '1') + "}"},
        {"zero with a huge exponent", R"({"list":[0e99999999999999999999]})"},
        {"leading zero", R"({"n":01})"},
        {"bare minus", R"({"n":-})"},
        {"dot without digits", R"({"n":1.})"},
        {"leading dot", R"({"n":.5})"},
        {"plus sign", R"({"n":+1})"},
        {"exponent without digits", R"({"n":1e})"},
        {"hex number", R"({"n":0x10})"},
        {"not a number", R"({"list":[NaN]})"},
        {"infinity", R"({"list":[Infinity]})"},
        {"trailing comma in object", R"({"a":1,})"},
        {"trailing comma in array", R"({"list":[1,]})"},
        {"missing comma", R"({"a":1 "b":2})"},
        {"missing colon", R"({"a" 1})"},
        {"name that is not a string", R"({a:1})"},
        {"single quotes", R"({'a':1})"},
        {"unclosed object", R"({"a":{"b":1})"},
        {"unclosed string", R"({"text":"abc})"},
        {"unclosed array in a skipped member", R"({"skipped":[1,2,{"a":1})"},
        {"invalid after the wanted members", R"({"a":1,"n":2,"rest":[1,2,3}]})"},
        {"two values", R"({"a":1}{"a":2})"},
        {"trailing garbage", R"({"a":1} x)"},
        {"comment", "{\"a\":1 /* no */}"},
        {"form feed is not white space", "{\f\"a\":1}"},
        {"literal misspelt", R"({"a":tru})"},
        {"literal cut short", R"({"a":nul)"},
        {"capitalised literal", R"({"a":True})"},
        {"raw control character in a string", "{\"text\":\"a\tb\"}"},
        {"raw newline in a skipped string", "{\"skip\":\"a\nb\"}"},
        {"nul byte in a string", "{\"text\":\"a\0b\"}"s},
        {"nul byte outside strings", "{\"a\":1}\0"s},
        {"nul byte then anything", "{\"a\":1} \0 [} x"s},
        {"nul byte then unbalanced brackets", "{\"a\":1}\0]][["s},
        {"nul byte then too deep", "{\"a\":1}\0"s + nested(max_json_nesting + 1, "[", "", "")},
        {"nul byte then invalid UTF-8", "{\"a\":1}\0\xFF"s},
        {"nul byte before the value", "\0{}"s},
        {"nul byte inside an array", "[1\0]"s},
        {"unknown escape", R"({"text":"\x41"})"},
        {"short unicode escape", R"({"text":"\u12"})"},
        {"unicode escape with a non-hex digit", R"({"text":"\u12g4"})"},
        {"lone high surrogate", R"({"skip":"\ud800"})"},
        {"high surrogate then a letter", R"({"skip":"\ud800x"})"},
        {"high surrogate then a non-surrogate", R"({"skip":"\ud800\u0041"})"},
        {"lone low surrogate", R"({"skip":"\udc00"})"},
        {"surrogate pair in a name", R"({"\ud83d\ude00":1,"a":"\uDBFF\uDFFF"})"},
        {"overlong encoding", "{\"text\":\"\xC0\x80\"}"},
        {"overlong three-byte encoding", "{\"skip\":\"\xE0\x80\xAF\"}"},
        {"encoded surrogate", "{\"skip\":\"\xED\xA0\x80\"}"},
        {"above U+10FFFF", "{\"skip\":\"\xF4\x90\x80\x80\"}"},
        {"invalid lead byte", "{\"skip\":\"\xF5\x80\x80\x80\"}"},
        {"stray continuation byte", "{\"skip\":\"\x80\"}"},
        {"sequence cut by the quote", "{\"skip\":\"\xE2\x82\"}"},
        {"sequence cut by the end", "{\"skip\":\"\xE2\x82"},
        {"non-ASCII outside strings", "{\"a\":1}\xC2\xA0"},
        {"byte-order mark inside", "{\"a\":\xEF\xBB\xBF" "1}"},
        {"deepest nesting allowed", nested(max_json_nesting, "[", "", "]")},
        {"one level too deep", nested(max_json_nesting + 1, "[", "", "]")},
        {"deepest objects allowed", "{\"a\":" + nested(max_json_nesting - 1, "{\"b\":", "1", "}") + "}"},
        {"objects one level too deep", "{\"a\":" + nested(max_json_nesting, "{\"b\":", "1", "}") + "}"},
        {"too deep inside a skipped member", "{\"a\":1,\"skip\":" + nested(max_json_nesting, "[", "", "]") + "}"},
        {"deep nesting ending in invalid text", nested(max_json_nesting + 5, "[", "", "")},
        {"brackets inside strings do not nest", "{\"text\":\"" + std::string(500, '[') + "\"}"},
    };
}

class PeekJsonText : public ::testing::TestWithParam<PeekCase> {};

TEST_P(PeekJsonText, AgreesWithTheFullParse) {
    const std::string& text = GetParam().text;
    auto expected = by_full_parse(text, deep_request());
    auto peeked = peek_json_text(text, deep_request());
    EXPECT_EQ(peeked.has_value(), expected.has_value()) << (expected ? "refused valid text" : "accepted invalid text");
    // EXPECT_EQ lets the test go on after a mismatch, so both optionals are checked before they
    // are read; reading an empty one would be undefined.
    if (peeked && expected) {
        EXPECT_EQ(*peeked, *expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, PeekJsonText, ::testing::ValuesIn(tricky_documents()),
                         [](const auto& info) {
                             // GoogleTest takes letters, digits and underscores here and refuses
                             // duplicate names. The label "repeated member: last wins" becomes
                             // repeated_member__last_wins, so two labels that differ in
                             // punctuation alone would collide.
                             std::string name;
                             // isalnum is undefined for most negative values, and a char above
                             // 0x7F can be negative, hence the cast.
                             for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Every cut and many single-byte changes of a few documents: the reader
// accepts exactly what the full parse accepts and sees the same members.
TEST(PeekJsonText, AgreesWithTheFullParseOnEveryCutAndChange) {
    const std::vector<std::string> seeds = {
        R"({"a":{"b":{"c":[1,-2.5e-3,true]},"b":{"c":{}}},"list":[null,"x",{"y":[]}],"text":"\u00e9\ud83d\ude00\n","n":12})",
        R"( [ {"a" : 0} , "tail" , 1E2 ] )",
        "{\"session\":{\"sessionVersion\":\"v\xC3\xA9\",\"classList\":{\"students\":{\"s1\":1,\"s2\":[],\"s1\":3}}},\"x\":{\"y\":false}}",
    };
    // Brackets, quotes, separators and parts of numbers and escapes, then bytes from 0x7F up that
    // can break or start a UTF-8 sequence, and a NUL that the s suffix keeps. There are 24 of
    // them, so the second seed with its 30 bytes yields 31 cuts, 720 changes and 30 drops, 781
    // texts in all.
    const std::string changes = "\"\\{}[],: \t0-9e.+xu\x7F\x80\xC3\xED\xF4\0"s;
    std::size_t compared = 0;
    for (const auto& seed : seeds) {
        std::vector<std::string> texts;
        // The bound is inclusive, so the cuts run from the empty text to the whole seed.
        for (std::size_t cut = 0; cut <= seed.size(); ++cut) texts.push_back(seed.substr(0, cut));
        for (std::size_t at = 0; at < seed.size(); ++at) {
            for (char change : changes) {
                std::string changed = seed;
                changed[at] = change;
                texts.push_back(changed);
            }
            texts.push_back(seed.substr(0, at) + seed.substr(at + 1));  // one byte dropped
        }
        for (const auto& text : texts) {
            auto expected = by_full_parse(text, deep_request());
            auto peeked = peek_json_text(text, deep_request());
            // ASSERT stops at the first text that differs, so one fault does not print thousands
            // of failures. It also lets the lines below read expected whenever peeked holds a
            // value.
            ASSERT_EQ(peeked.has_value(), expected.has_value()) << text;
            if (peeked) {
                ASSERT_EQ(*peeked, *expected) << text;
            }
            ++compared;
        }
    }
    // Keeps the test from passing without having compared anything.
    EXPECT_GT(compared, 0u);
}

// What the host itself decides from a file, computed from the whole parsed
// value the way it was before the reader existed.
struct FileFacts {
    std::optional<ProjectFileKind> kind;
    std::optional<std::string> version;
    // An empty optional means that there is no container to count. An empty container gives 0, and
    // the comparison keeps the two apart.
    std::optional<std::uint64_t> students;
    std::optional<std::uint64_t> graded;
    bool operator==(const FileFacts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FileFacts& facts) {
    return out << "kind " << (facts.kind ? static_cast<int>(*facts.kind) : -1) << ", version "
               << facts.version.value_or("(none)") << ", students "
               << (facts.students ? std::to_string(*facts.students) : "(none)") << ", graded "
               << (facts.graded ? std::to_string(*facts.graded) : "(none)");
}

// Arrays count their elements and objects their distinct names, so {"s1":1,"s1":2,"s2":3} counts
// 2. A scalar or a missing value has no count.
std::optional<std::uint64_t> count_of(const Json* value) {
    if (value && (value->is_array() || value->is_object())) return value->size();
    return std::nullopt;
}

// A null object gives null, so calls can be nested to walk down a path without a check at each
// step. The pointer refers into the object passed in, which has to outlive it.
const Json* member_of(const Json* object, const char* key) {
    if (!object || !object->is_object()) return nullptr;
    auto found = object->find(key);
    // A member whose value is JSON null is still found and gives a real pointer, unlike a name
    // that is absent.
    return found == object->end() ? nullptr : &*found;
}

// The rules as they read the whole parsed value.
std::optional<ProjectFileKind> reference_kind(const Json& value) {
    // The first match wins, so the order of the tests below is part of the rule. A root that is
    // not an object has no kind.
    if (!value.is_object()) return std::nullopt;
    auto is_array = [](const Json& object, const char* key) {
        auto found = object.find(key);
        return found != object.end() && found->is_array();
    };
    auto grades = value.find("grades");
    // grades has to be an object here. With
    // {"projects":[],"students":[],"grades":[],"criteria":[]} this test fails, and the document
    // ends up as a rubric through its criteria.
    if (is_array(value, "projects") && is_array(value, "students") && grades != value.end() && grades->is_object())
        return ProjectFileKind::Gradebook;
    if (value.contains("sessionExport")) return ProjectFileKind::Session;
    // Has to come before the rubric tests below: a session whose rubric holds a criteria array
    // would match those as well.
    if (value.contains("rubric") && (value.contains("classList") || value.contains("gradingData")))
        return ProjectFileKind::Session;
    auto title = value.find("assignmentTitle");
    // A title that is not text does not settle the kind, and the later tests still get their turn.
    // A text title wins over a criteria array beside it.
    if (title != value.end() && title->is_string()) return ProjectFileKind::Assignment;
    auto kind = value.find("kind");
    // The comparison is exact, so Quillmap/Assignment with capitals does not match. The type is
    // checked first because get<std::string>() throws on other types.
    if (kind != value.end() && kind->is_string() && kind->get<std::string>() == "quillmap/assignment")
        return ProjectFileKind::Assignment;
    if (is_array(value, "criteria")) return ProjectFileKind::Rubric;
    auto rubric = value.find("rubric");
    if (rubric != value.end() && rubric->is_object() && is_array(*rubric, "criteria")) return ProjectFileKind::Rubric;
    return std::nullopt;
}

// Text is taken as it is, and a number that whole_u64 accepts is padded, so 4 becomes 004. A null
// pointer and other values give no version.
std::optional<std::string> reference_version(const Json* version) {
    if (!version) return std::nullopt;
    if (version->is_string()) return version->get<std::string>();
    if (auto number = whole_u64(*version)) return padded_version(*number);
    return std::nullopt;
}

FileFacts facts_by_full_parse(const std::filesystem::path& path) {
    FileFacts facts;
    if (auto value = read_json_file(path); value.ok()) {
        facts.kind = reference_kind(*value);
        // The host's own rule, applied to the parsed value, has to agree with the reference too.
        // Otherwise a mismatch in the kind could come from the rule and not from the peek.
        EXPECT_EQ(kind_by_contents(*value), facts.kind);
    }
    if (auto snapshot = read_session_snapshot(path)) {
        const Json* version = member_of(&*snapshot, "sessionVersion");
        // The metadata is consulted only if sessionVersion is absent. With
        // {"sessionVersion":null,"sessionMetadata":{"version":4}} the pointer is not null, so the
        // 4 is not used and there is no version.
        if (!version) version = member_of(member_of(&*snapshot, "sessionMetadata"), "version");
        facts.version = reference_version(version);
        EXPECT_EQ(snapshot_version(*snapshot), facts.version);
        facts.students = count_of(member_of(member_of(&*snapshot, "classList"), "students"));
        facts.graded = count_of(member_of(&*snapshot, "finalGrades"));
    }
    return facts;
}

// The file is peeked once here, and the same contents serve both the kind and the summary.
FileFacts facts_by_peek(const std::filesystem::path& path) {
    FileFacts facts;
    auto contents = peek_project_json(path);
    if (contents) facts.kind = kind_by_contents(*contents);
    // The contents are passed on even when the peek failed, so the result for a refused file is
    // compared as well. A blank entry will do, because only the version and the two counts are
    // taken from the summary.
    auto summary = session_file_summary(ProjectFileEntry{}, path, contents);
    facts.version = summary.version;
    facts.students = summary.students;
    facts.graded = summary.graded;
    return facts;
}

class PeekProjectJson : public ::testing::TestWithParam<PeekCase> {};

TEST_P(PeekProjectJson, GivesTheKindAndSessionCountsOfTheFullParse) {
    TestFolder folder;
    auto path = folder.write("document.json", GetParam().text);
    EXPECT_EQ(facts_by_peek(path), facts_by_full_parse(path));
}

std::vector<PeekCase> project_documents() {
    std::vector<PeekCase> cases = {
        {"session document",
         R"({"format":"x","session":{"sessionVersion":7,"classList":{"students":[1,2,3]},"finalGrades":{"a":1,"b":2}}})"},
        {"format after the session",
         R"({"session":{"sessionVersion":"draft","classList":{"students":{"s1":{}}}},"format":1})"},
        {"session without format is bare", R"({"session":{"sessionVersion":2},"sessionVersion":3,"finalGrades":[1]})"},
        {"format null still counts", R"({"format":null,"session":{"finalGrades":[]}})"},
        {"session that is not an object", R"({"format":"x","session":[1,2]})"},
        {"version from the metadata", R"({"sessionMetadata":{"version":12},"classList":{"students":[]}})"},
        {"sessionVersion null hides the metadata", R"({"sessionVersion":null,"sessionMetadata":{"version":4}})"},
        {"negative version", R"({"sessionVersion":-3})"},
        {"fractional version", R"({"sessionVersion":2.5})"},
        {"whole version as a double", R"({"sessionVersion":3.0})"},
        {"version of four digits", R"({"sessionVersion":1234})"},
        {"version too large", R"({"sessionVersion":18446744073709551616})"},
        {"version as an object", R"({"sessionVersion":{"major":1}})"},
        {"escaped version name", R"({"session\u0056ersion":5})"},
        {"students not a container", R"({"classList":{"students":"many"},"finalGrades":3})"},
        {"class list not an object", R"({"classList":[{"students":[1]}]})"},
        {"repeated grades counted once", R"({"finalGrades":{"s1":1,"s1":2,"s2":3}})"},
        {"repeated class list: last wins", R"({"classList":{"students":[1,2]},"classList":{"other":1}})"},
        {"repeated session: last wins",
         R"({"format":1,"session":{"sessionVersion":1,"finalGrades":[1]},"session":{"sessionVersion":2}})"},
        {"gradebook", R"({"projects":[],"students":[],"grades":{}})"},
        {"grades as an array", R"({"projects":[],"students":[],"grades":[],"criteria":[]})"},
        {"session by export", R"({"sessionExport":null})"},
        {"session by rubric and class list", R"({"rubric":{},"classList":null})"},
        {"rubric holding criteria", R"({"rubric":{"criteria":[]}})"},
        {"rubric with criteria not an array", R"({"rubric":{"criteria":{}}})"},
        {"assignment details", R"({"assignmentTitle":"A1","criteria":[]})"},
        {"title not a string", R"({"assignmentTitle":1})"},
        {"quillmap export", R"({"kind":"quillmap/assignment"})"},
        {"quillmap in other case", R"({"kind":"Quillmap/Assignment"})"},
        {"escaped kind", R"({"kind":"quillmap\/assignment"})"},
        {"array root", R"([{"criteria":[]}])"},
        {"string root", R"("sessionVersion")"},
        {"byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF{\"sessionVersion\":1}"},
        {"byte-order mark after white space", " \xEF\xBB\xBF{\"sessionVersion\":1}"},
        {"invalid after the counts", R"({"sessionVersion":1,"finalGrades":[1],"rest":[}")"},
        {"cut short", R"({"format":"x","session":{"sessionVersion":7,"classList":{"students":[1,2)"},
        {"invalid UTF-8 in a skipped string", "{\"sessionVersion\":1,\"note\":\"\xFF\"}"},
        {"UTF-16", "\xFF\xFE{\0}\0"s},
        {"too deep after the counts",
         "{\"sessionVersion\":1,\"deep\":" + nested(max_json_nesting, "[", "", "]") + "}"},
        {"empty file", ""},
    };
    // Sends the grammar cases through the file route too, so invalid, repeated and deeply nested
    // input is also checked after a trip to disk.
    for (auto& entry : tricky_documents()) cases.push_back(entry);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, PeekProjectJson, ::testing::ValuesIn(project_documents()),
                         [](const auto& info) {
                             std::string name;
                             for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             // The index keeps the names apart: both lists have an array root and
                             // a string root, which would otherwise give duplicates.
                             return name + "_" + std::to_string(info.index);
                         });

TEST(PeekProjectJson, ReadsOnlyRegularFilesUpTo20MiB) {
    TestFolder folder;
    // The document {"sessionVersion":1} is 20 bytes long, so this padding brings the file exactly
    // to the limit. Blanks after the value are valid JSON, so the file with one more blank can be
    // refused for nothing but its size.
    std::string pad(max_inspected_file_size - 20, ' ');
    auto limit = folder.write("limit.json", "{\"sessionVersion\":1}" + pad);
    ASSERT_EQ(std::filesystem::file_size(limit), max_inspected_file_size);
    ASSERT_TRUE(peek_project_json(limit));
    EXPECT_EQ(session_file_summary(ProjectFileEntry{}, limit).version, "001");

    auto over = folder.write("over.json", "{\"sessionVersion\":1}" + pad + " ");
    EXPECT_FALSE(peek_project_json(over));
    EXPECT_FALSE(peek_project_json(folder.path()));
    EXPECT_FALSE(peek_project_json(folder / "missing.json"));
    auto fifo = folder / "pipe.json";
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // peek that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(peek_project_json(fifo));  // and does not wait on it
}

TEST(JsonPeekRequest, MergesPathsIntoOneTree) {
    JsonPeekRequest request{{"a", "b"}, {"a", "c"}};
    // The first call adds d below the existing b and e at the root; the second hangs a whole
    // request under f. add returns the request, which is what lets the calls be chained.
    request.add(JsonPeekRequest{{"a", "b", "d"}, {"e"}}).add("f", JsonPeekRequest{{"g"}});
    ASSERT_NE(request.member("a"), nullptr);
    EXPECT_EQ(request.member("a")->members().size(), 2u);
    ASSERT_NE(request.member("a")->member("b"), nullptr);
    EXPECT_NE(request.member("a")->member("b")->member("d"), nullptr);
    EXPECT_NE(request.member("e"), nullptr);
    ASSERT_NE(request.member("f"), nullptr);
    EXPECT_NE(request.member("f")->member("g"), nullptr);
    // member looks one level down and no deeper, so the b below a is not found from the root.
    EXPECT_EQ(request.member("b"), nullptr);
}

}  // namespace
}  // namespace scoreharbour

namespace scoreharbour {
namespace {

// assignment.json is read once for the summary; its kind as a session file
// still follows the classification's rules, the size limit included.
TEST(AssignmentSessionFiles, AnAssignmentFileThatHoldsASessionIsListedWithItsCounts) {
    TestFolder temp;
    auto folder = temp.path() / "Assignments" / "A1 - Quiz";
    // rubric together with classList makes this file a session by its contents, although it is
    // also the file that the assignment's name is read from.
    temp.write("Assignments/A1 - Quiz/assignment.json",
               R"({"letter":"A","number":1,"name":"Quiz","rubric":{},"classList":{"students":[1,2]},"finalGrades":[1]})");
    temp.write("Assignments/A1 - Quiz/export.json", R"({"sessionExport":{},"sessionVersion":4})");
    temp.write("Assignments/A1 - Quiz/notes.json", R"({"assignmentTitle":"A1 - Quiz"})");
    auto summary = read_assignment_summary(folder);
    ASSERT_EQ(summary.sessions.size(), 2u);
    // The order of the list is checked too: export.json comes first although assignment.json was
    // written before it.
    EXPECT_EQ(summary.sessions[0].file.file_name, "export.json");
    EXPECT_EQ(summary.sessions[0].version, "004");
    EXPECT_EQ(summary.sessions[1].file.file_name, "assignment.json");
    EXPECT_EQ(summary.sessions[1].students, 2u);
    EXPECT_EQ(summary.sessions[1].graded, 1u);
    EXPECT_EQ(summary.sessions[1].file.modified, modified_milliseconds(folder / "assignment.json"));
    EXPECT_EQ(summary.info.name, "Quiz");

    // 21u << 20 is 22020096 bytes, which is over the 20 MiB limit for inspection. The text is
    // still valid and still has rubric and classList, so its size alone takes it off the list.
    std::string big = R"({"name":"Quiz","rubric":{},"classList":[],"pad":")" + std::string(21u << 20, 'x') + "\"}";
    temp.write("Assignments/A1 - Quiz/assignment.json", big);
    auto again = read_assignment_summary(folder);
    ASSERT_EQ(again.sessions.size(), 1u);
    EXPECT_EQ(again.sessions[0].file.file_name, "export.json");
    EXPECT_EQ(again.info.name, "Quiz");  // still read for the summary
}

}  // namespace
}  // namespace scoreharbour
