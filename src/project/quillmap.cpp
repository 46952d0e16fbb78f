/*
 * Converts an exported assignment from JSON into a flat details object whose longer texts are HTML
 * fragments. Small readers turn any JSON value into trimmed text or a list of strings, so members
 * that are absent or of the wrong type become empty results instead of errors. Builders then
 * escape those strings and wrap them in paragraphs, lists and headings. The main conversion puts
 * the pieces together under fixed keys, and it gives nothing at all when the input has no
 * assignment member.
 */
#include "project/quillmap.h"

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "assignments/assignment_code.h"
#include "assignments/assignment_details.h"
#include "assignments/text_rules.h"

namespace scoreharbour {

namespace {

using Json = nlohmann::json;

// Gives a shared null for anything that cannot be looked up, so calls can be nested: asking a null
// for a member gives null again. The result may point into `object`, which therefore has to live
// as long as the reference is used.
const Json& member_or_null(const Json& object, const char* key) {
    static const Json missing;
    if (!object.is_object()) return missing;
    auto found = object.find(key);
    return found == object.end() ? missing : *found;
}

// Values that are not strings are written as JSON text, so a week given as the number 5 reads the
// same as "5".
std::string text_of(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return text::trim(value.get<std::string>());
    return text::trim(value.dump());
}

// A single string counts as a list of one. Blank strings and elements that are not strings are
// left out, and any other type gives an empty list.
std::vector<std::string> list_of(const Json& value) {
    std::vector<std::string> items;
    auto add = [&](const std::string& raw) {
        std::string item = text::trim(raw);
        if (!item.empty()) items.push_back(std::move(item));
    };
    if (value.is_string()) add(value.get<std::string>());
    if (value.is_array())
        for (const auto& element : value)
            if (element.is_string()) add(element.get<std::string>());
    return items;
}

// Items are plain text and are escaped here, so callers must pass them unescaped or the escapes
// would show up in the text.
std::string paragraphs(const std::vector<std::string>& items) {
    std::string html;
    for (const auto& item : items) html += "<p>" + escape_html(item) + "</p>";
    return html;
}

// No items gives no tags at all, which lets callers join the result without leaving an empty list
// in the page. `tag` is written as it stands and comes from literals in this code.
std::string html_list(const char* tag, const std::vector<std::string>& items) {
    if (items.empty()) return {};
    std::string html = std::string("<") + tag + ">";
    for (const auto& item : items) html += "<li><p>" + escape_html(item) + "</p></li>";
    return html + "</" + tag + ">";
}

struct TitleParts {
    std::string number;
    std::string name;
};

std::string last_blank_piece(std::string_view text) {
    auto blank = text.rfind(' ');
    return std::string(blank == std::string_view::npos ? text : text.substr(blank + 1));
}

// Tries three sources in turn: a number before a colon, a leading assignment code, and last the
// separate number member with the whole title as the name.
TitleParts read_title(const Json& assignment) {
    std::string title = text_of(member_or_null(assignment, "title"));
    // Each colon is tried from the left until the word before it is all digits. In "Unit:
    // Assignment 4: Essay" the first colon follows "Unit" and is passed over; the second follows
    // "4", which gives number "A4" and name "Essay".
    for (auto colon = title.find(':'); colon != std::string::npos; colon = title.find(':', colon + 1)) {
        std::string piece = last_blank_piece(text::trim(std::string_view(title).substr(0, colon)));
        if (text::is_ascii_digits(piece)) return {"A" + piece, text::trim(std::string_view(title).substr(colon + 1))};
    }
    // A code with no name after it is not accepted, since the assignment would end up without a
    // title.
    if (auto code = parse_assignment_code(title); code && !code->name.empty())
        return {code->letter + std::to_string(code->number), code->name};
    return {text_of(member_or_null(assignment, "number")), title};
}

std::string deliverable_label(const std::string& key) {
    if (key == "submitToD2L") return "Submit to D2L:";
    if (key == "handInToInstructor") return "Hand in to the instructor:";
    return key + ":";
}

// An object gives one labelled list for each member that has items; a string or an array gives a
// single list without a label. The heading appears only when something stands below it.
std::string what_to_submit(const Json& deliverables) {
    std::string pieces;
    if (deliverables.is_object()) {
        // nlohmann keeps object members in byte order of their names.
        for (const auto& [key, value] : deliverables.items()) {
            auto items = list_of(value);
            if (items.empty()) continue;
            pieces += "<p><strong>" + escape_html(deliverable_label(key)) + "</strong></p>" + html_list("ul", items);
        }
    } else {
        pieces = html_list("ul", list_of(deliverables));
    }
    return pieces.empty() ? std::string() : "<h2>What to Submit</h2>" + pieces;
}

// Builds up to three sentences, on the due time, the submission folder and the page note, and
// leaves out those that have no data.
std::vector<std::string> special_sentences(const Json& value, const Json& assignment) {
    std::vector<std::string> sentences;
    const Json& due = member_or_null(assignment, "due");
    std::string week = text_of(member_or_null(due, "week"));
    std::string timing = text_of(member_or_null(due, "timing"));
    std::string when;
    if (!week.empty()) when = "Week " + week;
    if (!timing.empty()) when += (when.empty() ? "" : ", ") + timing;
    // Week 5 with timing "Friday" and no confirmation gives "Due Week 5, Friday."; the trim
    // removes the blank left where the confirmation would stand. A confirmation without week or
    // timing is not shown.
    if (!when.empty()) sentences.push_back(text::trim("Due " + when + ". " + text_of(member_or_null(due, "confirmation"))));

    const Json& submission = member_or_null(assignment, "submission");
    std::string folder = text_of(member_or_null(submission, "d2lFolder"));
    if (!folder.empty()) {
        std::string path;
        // The steps "Content" and "Week 2" become "Content > Week 2", shown in brackets after the
        // folder name.
        for (const auto& step : list_of(member_or_null(submission, "accessPath"))) path += (path.empty() ? "" : " > ") + step;
        std::string sentence = "Submit to the \u201C" + folder + "\u201D folder in D2L";
        sentences.push_back(sentence + (path.empty() ? "." : " (" + path + ")."));
    }

    std::string note = text_of(member_or_null(value, "pageNote"));
    if (!note.empty()) sentences.push_back(note);
    return sentences;
}

}  // namespace

Json convert_learning_outcome(const Json& element, std::size_t position) {
    std::string code = element.is_object() ? text_of(member_or_null(element, "code")) : std::string();
    std::string text = element.is_object() ? text_of(member_or_null(element, "text")) : std::string();
    // Splits the code after its leading letters: "ULO 3" gives number "3" and type ULO. A code
    // with nothing after the letters, or no code, takes the position as its number, and a prefix
    // other than "ulo" in any case counts as CLO.
    std::size_t letters = 0;
    while (letters < code.size() && text::is_ascii_letter(code[letters])) ++letters;
    std::string number = text::trim(std::string_view(code).substr(letters));
    if (number.empty()) number = std::to_string(position);
    bool unit = text::ascii_lower(std::string_view(code).substr(0, 3)) == "ulo";
    return Json{{"id", position}, {"number", number}, {"text", text}, {"type", unit ? "ULO" : "CLO"}};
}

std::optional<Json> quillmap_assignment_to_details(const Json& value) {
    // The presence test must come before the subscript below: on a const object, nlohmann does not
    // allow `[]` with a key that is absent.
    if (!value.is_object() || !value.contains("assignment")) return std::nullopt;
    const Json& assignment = value["assignment"];

    TitleParts title = read_title(assignment);

    std::string description = paragraphs(list_of(member_or_null(assignment, "description")));
    // Both members feed one list under a single heading, with the animation requirements first.
    auto requirements = list_of(member_or_null(assignment, "animationRequirements"));
    for (auto& item : list_of(member_or_null(assignment, "requirements"))) requirements.push_back(std::move(item));
    if (!requirements.empty()) description += "<h2>Requirements</h2>" + html_list("ul", requirements);

    Json clos = Json::array();
    const Json& outcomes = member_or_null(assignment, "courseLearningOutcomes");
    // Positions start at 1, and they become the ids, so the ids follow the order of the array.
    if (outcomes.is_array())
        for (std::size_t i = 0; i < outcomes.size(); ++i) clos.push_back(convert_learning_outcome(outcomes[i], i + 1));

    const Json& grading = member_or_null(assignment, "grading");
    std::vector<std::string> grading_texts;
    // The order of the keys here is the order of the paragraphs.
    for (const char* key : {"method", "studentReminder", "latePolicy"}) {
        std::string part = text_of(member_or_null(grading, key));
        if (!part.empty()) grading_texts.push_back(std::move(part));
    }

    // Presence decides, not content: a "weightPercent" that is null still wins over "weight" and
    // gives an empty text.
    bool has_weight_percent = assignment.is_object() && assignment.contains("weightPercent");
    const Json& due = member_or_null(assignment, "due");

    return Json{
        {"assignmentTitle", title.name},
        {"assignmentNumber", title.number},
        {"submissionFolderNumber", title.number},
        {"weightPercentage", text_of(member_or_null(assignment, has_weight_percent ? "weightPercent" : "weight"))},
        {"courseCode", text_of(member_or_null(member_or_null(value, "course"), "code"))},
        {"dueWeek", text_of(member_or_null(due, "week"))},
        {"dueDateCustom", text_of(member_or_null(due, "date"))},
        {"assignmentDescription", description},
        {"clos", clos},
        {"directions", html_list("ol", list_of(member_or_null(assignment, "directions"))) +
                           what_to_submit(member_or_null(assignment, "deliverables"))},
        {"gradingDetails", paragraphs(grading_texts)},
        {"specialInstructions", paragraphs(special_sentences(value, assignment))},
        {"hyperlinks", Json::array()},
    };
}

}  // namespace scoreharbour
