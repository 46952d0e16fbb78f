/*
 * Checks how a command named in a request becomes exactly one answer or one error sentence. Most
 * tests send a request through a FakeHost and a TaskPool and look at the outcome; a few call the
 * decoder or run_command directly, where the pool would add nothing. Tests of the real commands
 * use command_table(), while tests of faults, raw bodies and ordering bring a table of their own,
 * so that the handler's behaviour is known. Sync commands answer before dispatch returns; async
 * ones run on the pool, and their answers arrive while the test drains the main thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <string>

#include "command_calls.h"
#include "damaged_bodies.h"
#include "storage/unicode_text.h"

namespace scoreharbour {
namespace {

using testing::dispatch_and_wait;
using testing::FakeHost;
using testing::json_body_request;
using testing::kWaitLimit;
using testing::raw_request;

TEST(CommandTable, HoldsEachCommandOnceWithItsMode) {
    const auto& table = command_table();
    std::set<std::string_view> names;
    // The sets hold views of the names, not copies, which works because the table is held by
    // reference for the whole test.
    std::set<std::string_view> sync;
    for (const auto& spec : table) {
        if (spec.name.starts_with("test_")) continue;  // test builds' own seams
        // insert() reports false in second when the name is already there, so a duplicate is
        // caught here and named; the size check below alone would not say which one it was.
        EXPECT_TRUE(names.insert(spec.name).second) << spec.name;
        if (spec.mode == CommandMode::Sync) sync.insert(spec.name);
    }
    // Written out by hand so that changing the mode of a command fails this test until the list is
    // changed too. The comparison works both ways: a sync command missing here fails it, and so
    // does a name here that has become async.
    std::set<std::string_view> expected_sync = {"zoom_step",       "set_recent_files", "open_external",
                                                "take_launch_file", "storage_info",    "read_settings",
                                                "read_workspace",  "set_aside_workspace", "read_document",
                                                "open_project_file", "open_project_folder", "read_clipboard_image",
                                                "set_print_layout", "session_cleared", "zoom_factor"};
    EXPECT_EQ(names.size(), page_commands().size());  // the page's list is checked against the table apart
    EXPECT_EQ(sync, expected_sync);
    EXPECT_EQ(find_command(table, "add_feedback_file")->body, CommandBody::Raw);
    EXPECT_EQ(find_command(table, "save_download")->body, CommandBody::Raw);
}

TEST(Dispatcher, UnknownNamesAreRefusedByExactName) {
    FakeHost host;
    TaskPool pool(2);
    // One name that does not exist, one that differs from take_launch_file only in letter case,
    // and one with a space at its end. The lookup must not fold case or trim, and the sentence
    // repeats the name exactly as it was sent.
    for (std::string name : {"no_such_command", "Take_Launch_File", "take_launch_file "}) {
        auto outcome = dispatch_and_wait(host, pool, command_table(), json_body_request(name, "{}"));
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error(), "Command " + name + " not found");
    }
}

// One row of the decoding table: the JSON body sent to a real command and the full sentence
// expected back. The whole text is compared, so a change of wording in the decoder has to be made
// here as well.
struct DecodeCase {
    std::string command;
    std::string body;
    std::string error;  // empty: decoding passes
};

class ArgumentDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ArgumentDecoding, RefusesBeforeTheHandlerRuns) {
    const auto& item = GetParam();
    const CommandSpec* spec = find_command(command_table(), item.command);
    ASSERT_NE(spec, nullptr);
    auto parsed = Json::parse(item.body);
    // Only the argument list of the command is used, and its handler is never called, so rows for
    // commands that write or open things have no side effects.
    auto decoded = decode_arguments(spec->name, spec->args, parsed);
    if (item.error.empty()) {
        EXPECT_TRUE(decoded.ok()) << decoded.error();
    } else {
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error(), item.error);
    }
}

// The rows sit on the edges of each rule. For an i32, 4294967297 is 2^32 + 1, which would turn
// into 1 if it were cut to 32 bits, and -2147483649 is one below the minimum, while -2147483648 is
// still accepted. Unknown keys are ignored. An optional argument such as okLabel may be null, but
// details may be null and not absent, and number inside info may be absent and not null.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentDecoding,
    ::testing::Values(
        DecodeCase{"zoom_step", "{}",
                   "invalid args `direction` for command `zoom_step`: command zoom_step missing required key direction"},
        DecodeCase{"zoom_step", R"({"direction":"up"})",
                   "invalid args `direction` for command `zoom_step`: invalid type: string \"up\", expected i32"},
        DecodeCase{"zoom_step", R"({"direction":4294967297})",
                   "invalid args `direction` for command `zoom_step`: invalid value: integer `4294967297`, expected i32"},
        DecodeCase{"zoom_step", R"({"direction":-2147483649})",
                   "invalid args `direction` for command `zoom_step`: invalid value: integer `-2147483649`, expected i32"},
        DecodeCase{"zoom_step", R"({"direction":1.5})",
                   "invalid args `direction` for command `zoom_step`: invalid type: floating point `1.5`, expected i32"},
        DecodeCase{"zoom_step", R"({"direction":-2147483648,"extra":true})", ""},
        DecodeCase{"confirm_dialog", R"({"message":"m","kind":"info","okLabel":null})", ""},
        DecodeCase{"confirm_dialog", R"({"message":"m","kind":"info","okLabel":3})",
                   "invalid args `okLabel` for command `confirm_dialog`: invalid type: integer `3`, expected a string"},
        DecodeCase{"set_recent_files", R"({"paths":["a",1]})",
                   "invalid args `paths` for command `set_recent_files`: invalid type: integer `1`, expected a string"},
        DecodeCase{"open_document_dialog", R"({"directories":null})", ""},
        DecodeCase{"write_settings", R"({"settings":{"a":"1","b":2}})",
                   "invalid args `settings` for command `write_settings`: invalid type: integer `2`, expected a "
                   "string at key \"b\""},
        DecodeCase{"save_assignment_details", R"({"project":"p","details":null})", ""},
        DecodeCase{"save_assignment_details", R"({"project":"p"})",
                   "invalid args `details` for command `save_assignment_details`: command save_assignment_details "
                   "missing required key details"},
        DecodeCase{"create_assignment", R"({"project":"p","info":{}})", ""},
        DecodeCase{"create_assignment", R"({"project":"p","info":{"number":null}})",
                   "invalid args `info` for command `create_assignment`: invalid type: null, expected u32 at key "
                   "\"number\""},
        DecodeCase{"create_assignment", R"({"project":"p","info":{"order":-1}})",
                   "invalid args `info` for command `create_assignment`: invalid value: integer `-1`, expected u32 "
                   "at key \"order\""},
        DecodeCase{"update_assignments", R"({"project":"p","updates":[{"assignment":"a"}]})",
                   "invalid args `updates` for command `update_assignments`: missing field `info`"},
        DecodeCase{"update_assignments", R"({"project":"p","updates":[{"assignment":"a","info":{"name":"x"}}]})",
                   ""}));

TEST(Dispatcher, CommandsWithoutAHandlerSayNotAvailable) {
    // No command in the table lacks a handler, so the sentence for that case cannot be provoked by
    // a dispatch and is asked for directly below.
    for (const auto& spec : command_table()) EXPECT_TRUE(spec.handler) << spec.name;
    auto outcome = not_available("tidy_plan");
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error(), "The command tidy_plan is not available in this build.");
}

TEST(Dispatcher, TakeLaunchFileAnswersOnceThenNull) {
    FakeHost host;
    LaunchFile launch(std::string("/docs/report.JSON"));
    HostContext context = host.context;
    // Copies the fake host's context with only the launch file exchanged. The values are matched
    // by position, so a member added to HostContext or moved within it must be added or moved here
    // too.
    HostContext with_launch{context.config, context.main_thread, context.window, context.events, context.dialogs,
                            context.opener, context.folders, context.menu, context.clipboard, launch, context.zoom,
                            context.start_folders};
    TaskPool pool(1);
    Dispatcher dispatcher(with_launch, pool, command_table());
    std::vector<Json> answers;
    // Both requests go through one dispatcher and so share one LaunchFile: the first call takes
    // the path out and the second finds nothing left. The path keeps its capital letters on the
    // way.
    for (int i = 0; i < 2; ++i)
        dispatcher.dispatch_command(json_body_request("take_launch_file", ""), [&](CommandOutcome outcome) {
            // A failed ASSERT leaves only this lambda, not the test. No answer is then stored, and
            // the size check after the loop stops the test before answers is indexed.
            ASSERT_TRUE(outcome.ok());
            answers.push_back(std::get<OrderedJson>(outcome.value()));
        });
    ASSERT_EQ(answers.size(), 2u);  // sync: answered before dispatch returns
    EXPECT_EQ(answers[0], "/docs/report.JSON");
    EXPECT_TRUE(answers[1].is_null());
}

// Builds a table with a single command, "scripted", that declares no arguments, so any JSON object
// passes decoding and reaches the handler. The handler is captured by value and is spared the
// HostContext, which these tests do not need.
std::vector<CommandSpec> scripted_table(std::function<CommandOutcome(const Arguments&)> handler,
                                        CommandMode mode = CommandMode::Async,
                                        CommandBody body = CommandBody::Json) {
    std::vector<CommandSpec> table;
    table.push_back({"scripted", mode, body, {}, [handler](HostContext&, const Arguments& args) {
                         return handler(args);
                     }});
    return table;
}

TEST(Dispatcher, AnInternalFaultStillAnswersWithASentence) {
    FakeHost host;
    TaskPool pool(2);
    // The same faults are raised in both modes, since a sync handler runs inside the dispatch call
    // and an async one on a pool thread, where an escaping exception would end the process.
    for (auto mode : {CommandMode::Sync, CommandMode::Async}) {
        // The handler asks for an argument that was never sent. The text after the prefix belongs
        // to the argument reader, so only the start of the sentence is compared.
        auto table = scripted_table([](const Arguments& args) -> CommandOutcome { return answer(args.text("absent")); },
                                    mode);
        auto outcome = dispatch_and_wait(host, pool, table, json_body_request("scripted", "{}"));
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error().rfind("The command scripted failed: ", 0), 0u) << outcome.error();

        // An int does not derive from std::exception and has no what() to quote, so it needs a
        // catch of its own and gets the general sentence.
        auto thrower = scripted_table([](const Arguments&) -> CommandOutcome { throw 42; }, mode);
        auto thrown = dispatch_and_wait(host, pool, thrower, json_body_request("scripted", "{}"));
        ASSERT_FALSE(thrown.ok());
        EXPECT_EQ(thrown.error(), "The command scripted failed on an internal error.");
    }
}

TEST(Dispatcher, BodiesThatAreNotAnObjectAreRefused) {
    FakeHost host;
    TaskPool pool(1);
    // Valid JSON that is an array, text that is not JSON at all, and a JSON string holding the
    // byte 0xFF, which never occurs in UTF-8.
    for (std::string body : {"[1]", "not json", "\"\xff\""}) {
        auto outcome = dispatch_and_wait(host, pool, command_table(), json_body_request("zoom_step", body));
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error().rfind("Could not read the arguments of command zoom_step", 0), 0u) << outcome.error();
    }
}

// Every command, raw ones sent JSON included, refuses each damaged body with
// our own sentence: valid UTF-8, no byte of the body quoted, the command
// named, and no handler reached (a body nested this deep would exhaust the
// stack of the handlers that copy or write out their value).
TEST(Dispatcher, DamagedBodiesAreRefusedWithOurOwnSentenceForEveryCommand) {
    FakeHost host;
    for (const auto& spec : command_table()) {
        for (const auto& item : testing::damaged_bodies()) {
            // Calls run_command directly, so each outcome comes back as a return value without a
            // dispatcher or pool in between.
            auto outcome = run_command(spec, host.context, json_body_request(std::string(spec.name), item.body));
            ASSERT_FALSE(outcome.ok()) << spec.name << " " << item.label;
            EXPECT_TRUE(is_valid_utf8(outcome.error())) << spec.name << " " << item.label;
            EXPECT_EQ(outcome.error(), "Could not read the arguments of command " + std::string(spec.name) + ": " + item.fault)
                << item.label;
        }
    }
}

TEST(Dispatcher, SentencesThatAreNotUtf8AreMendedAndUnknownNamesToo) {
    FakeHost host;
    TaskPool pool(1);
    // 0xC3 opens a two-byte UTF-8 character, but a space follows instead of the second byte. Only
    // the lone lead byte becomes U+FFFD; the space after it is kept.
    auto table = scripted_table([](const Arguments&) -> CommandOutcome { return fail("cut \xC3 off"); },
                                CommandMode::Async);
    EXPECT_EQ(dispatch_and_wait(host, pool, table, json_body_request("scripted", "{}")).error(), "cut \uFFFD off");
    // The unknown name is quoted in the error, so a bad byte from the request could reach the page
    // this way as well.
    EXPECT_EQ(dispatch_and_wait(host, pool, table, json_body_request("bad\xff", "{}")).error(),
              "Command bad\uFFFD not found");
}

TEST(Dispatcher, RawBodiesReachRawCommandsAndJsonReachesThemAsJson) {
    FakeHost host;
    TaskPool pool(1);
    auto table = scripted_table(
        [](const Arguments& args) -> CommandOutcome {
            // A raw command may still be sent JSON. Decoding lets it through to the handler, which
            // has to check is_raw() before it uses body().
            if (!args.is_raw()) return fail("Expected file contents");
            return CommandAnswer{RawAnswer{args.body()}};
        },
        CommandMode::Async, CommandBody::Raw);
    // Bytes that careless handling would damage: a zero ends a C string, 0xFF is not UTF-8, and 10
    // and 13 are line ends that a text conversion may rewrite. All four must arrive unchanged.
    auto raw = raw_request("scripted", std::string{0, '\xff', 10, 13}, {{"x-filename", "a%20b.pdf"}});
    auto outcome = dispatch_and_wait(host, pool, table, raw);
    ASSERT_TRUE(outcome.ok());
    EXPECT_EQ(std::get<RawAnswer>(outcome.value()).bytes, (Bytes{0, 255, 10, 13}));

    auto refused = dispatch_and_wait(host, pool, table, json_body_request("scripted", R"({"bytes":[1]})"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Expected file contents");
}

TEST(Dispatcher, AsyncCallsAnswerInTheOrderTheyFinish) {
    FakeHost host;
    TaskPool pool(2);
    std::promise<void> release_first;
    // A shared_future can be copied, which the handler needs: it is stored as a std::function, and
    // that accepts only copyable callables.
    auto first_released = release_first.get_future().share();
    std::vector<CommandSpec> table;
    table.push_back({"slow", CommandMode::Async, CommandBody::Json, {}, [first_released](HostContext&, const Arguments&) {
                         first_released.wait();
                         return answer("slow");
                     }});
    table.push_back({"fast", CommandMode::Async, CommandBody::Json, {}, [](HostContext&, const Arguments&) {
                         return answer("fast");
                     }});
    // With two threads, the slow command can hold one while the fast one runs on the other.
    Dispatcher dispatcher(host.context, pool, table);
    std::vector<std::string> order;
    dispatcher.dispatch_command(json_body_request("slow", "{}"), [&](CommandOutcome o) { order.push_back(std::get<OrderedJson>(o.value())); });
    dispatcher.dispatch_command(json_body_request("fast", "{}"), [&](CommandOutcome o) { order.push_back(std::get<OrderedJson>(o.value())); });
    // One deadline covers both loops. The first loop ends once an answer is in, and only then is
    // the slow command released, so the expected order does not depend on timing.
    auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (order.empty() && std::chrono::steady_clock::now() < deadline) host.main_thread.drain();
    release_first.set_value();
    while (order.size() < 2 && std::chrono::steady_clock::now() < deadline) host.main_thread.drain();
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST(TaskPool, BlockedTasksNeverStarveLaterOnes) {
    // More blocked tasks (think: open dialogs) than resident threads.
    TaskPool pool(2, std::chrono::milliseconds(200));
    std::promise<void> release;
    auto released = release.get_future().share();
    for (int i = 0; i < 5; ++i) pool.submit([released] { released.wait(); });
    std::promise<void> ran;
    pool.submit([&ran] { ran.set_value(); });
    // Five tasks are waiting on two resident threads, so the sixth runs only if the pool adds a
    // thread. EXPECT rather than ASSERT lets the test go on and release the five even when this
    // fails.
    EXPECT_EQ(ran.get_future().wait_for(kWaitLimit), std::future_status::ready);
    release.set_value();
}

}  // namespace
}  // namespace scoreharbour
