/*
 * Registers the commands that let tests drive dialogs, menu and window from outside, compiled only
 * when SCOREHARBOUR_TEST_SEAMS is defined. Each handler that needs a special backend finds it by
 * dynamic_cast from the HostContext member and answers with a no_seam failure when the running
 * backend is of another type. The describe functions turn the menu model into JSON in toolkit
 * notation, for comparison with what the native menu reports through its probe. Two echo commands
 * return the raw request body and headers.
 */
#include "menu/native_test_seams.h"

#ifdef SCOREHARBOUR_TEST_SEAMS

#include "dialogs/scripted_dialogs.h"
#include "dialogs/start_folders.h"
#include "menu/menu_model.h"
#include "menu/menu_notation.h"
#include "platform/test_probes.h"

namespace scoreharbour {

namespace {

// Indexed by the numeric value of EditAction, so the order must match that enum; a new action
// needs its name added at the same position.
constexpr const char* edit_names[] = {"undo", "redo", "cut", "copy", "paste", "selectAll"};

// The scripted backend, behind the start-folder layer.
ScriptedDialogs* scripted_dialogs(HostContext& context) {
    // Unwraps at most one StartFolderDialogs layer, then checks the type of what lies beneath.
    // Gives null when the dialogs are not scripted, which callers must test for.
    platform::Dialogs* dialogs = &context.dialogs;
    if (auto* layered = dynamic_cast<StartFolderDialogs*>(dialogs)) dialogs = &layered->inner();
    return dynamic_cast<ScriptedDialogs*>(dialogs);
}

// Declared ahead because describe_entry and describe_entries call each other to walk submenus.
Json describe_entries(const std::vector<MenuEntry>& entries);

// "&Save" with "CmdOrCtrl+S" gives label "_Save", enabled true, id "file.save", accelerator
// "<Control>s" and bound true. Separators return early with a single key, and submenus carry
// children but no accelerator. The additional accelerators do not appear in the description.
Json describe_entry(const MenuEntry& entry) {
    if (entry.kind == MenuEntryKind::Separator) return {{"separator", true}};
    Json described = {{"label", mnemonic_label(entry.label)}, {"enabled", entry.enabled}};
    if (!entry.id.empty()) described["id"] = entry.id;
    if (entry.kind == MenuEntryKind::Submenu) {
        described["children"] = describe_entries(entry.children);
        return described;
    }
    if (entry.kind == MenuEntryKind::Edit) described["edit"] = edit_names[static_cast<int>(entry.edit_action)];
    described["accelerator"] = accelerator_notation(entry.accelerator);
    // Edit entries list their accelerator yet report bound as false; so does an item without an
    // accelerator.
    described["bound"] = entry.kind == MenuEntryKind::Item && !entry.accelerator.empty();
    return described;
}

// Starts from an explicit array so that an empty list is described as [] and not as null.
Json describe_entries(const std::vector<MenuEntry>& entries) {
    Json list = Json::array();
    for (const auto& entry : entries) list.push_back(describe_entry(entry));
    return list;
}

CommandOutcome no_seam(const char* what) { return fail(std::string("This build has no ") + what + "."); }

}  // namespace

Json menu_model_description() { return describe_entries(window_menu()); }

void add_native_test_seams(CommandTable& table) {
    using namespace declare;
    constexpr auto Json_ = JsonBody;

    // Answers are passed on as raw JSON; their shape is left to the scripted backend.
    table.push_back({"test_dialog_script", Sync, Json_, {{"answers", arg::any_json}},
                     [](HostContext& context, const Arguments& args) -> CommandOutcome {
                         auto* scripted = scripted_dialogs(context);
                         if (!scripted) return no_seam("scripted dialogs (start it with --scripted-dialogs)");
                         scripted->add_answers(args.value("answers"));
                         return answer_null();
                     }});
    table.push_back({"test_dialog_answer", Sync, Json_, {{"index", arg::int32}, {"answer", arg::any_json}},
                     [](HostContext& context, const Arguments& args) -> CommandOutcome {
                         auto* scripted = scripted_dialogs(context);
                         if (!scripted) return no_seam("scripted dialogs (start it with --scripted-dialogs)");
                         int index = args.int32("index");
                         // Rejected before the cast, since -1 as a std::size_t would become a huge
                         // index. The test gets false rather than a failure.
                         if (index < 0) return answer(false);
                         return answer(scripted->answer(static_cast<std::size_t>(index), args.value("answer")));
                     }});
    table.push_back({"test_dialog_log", Sync, Json_, {}, [](HostContext& context, const Arguments&) -> CommandOutcome {
                         auto* scripted = scripted_dialogs(context);
                         if (!scripted) return no_seam("scripted dialogs (start it with --scripted-dialogs)");
                         return answer(scripted->log());
                     }});
    // Opens the real file chooser, as the storage commands do, and answers the picks.
    table.push_back({"test_choose_files", Async, Json_,
                     {{"title", arg::text}, {"folder", arg::optional_text}, {"extensions", arg::text_list}},
                     [](HostContext& context, const Arguments& args) -> CommandOutcome {
                         // The command is Async because open_files waits for the user, and a pool
                         // task may block that long.
                         platform::OpenFilesRequest request;
                         request.title = args.text("title");
                         // Without a folder the request keeps its default start folder.
                         if (auto folder = args.optional_text("folder")) request.start_folder = *folder;
                         request.filters.push_back({"Chosen files", args.text_list("extensions")});
                         request.multiple = true;
                         // An explicit array, so a chooser that returns no files answers []
                         // instead of null.
                         Json picked = Json::array();
                         for (const auto& entry : context.dialogs.open_files(request))
                             picked.push_back({{"text", entry.text}, {"local", entry.local}});
                         return answer(picked);
                     }});
    // Needs no probe: the description is built from window_menu() alone, so recent files show as
    // the placeholder whatever the live menu holds. Compare it with test_menu_structure, which
    // asks the native menu.
    table.push_back({"test_menu_model", Sync, Json_, {},
                     [](HostContext&, const Arguments&) { return answer(menu_model_description()); }});
    table.push_back({"test_menu_structure", Sync, Json_, {},
                     [](HostContext& context, const Arguments&) -> CommandOutcome {
                         auto* probe = dynamic_cast<platform::MenuProbe*>(&context.menu);
                         if (!probe) return no_seam("native menu");
                         return answer(probe->describe_menu());
                     }});
    // Goes through the native menu's probe rather than calling handle_menu_event directly, and
    // answers with the probe's own result.
    table.push_back({"test_menu_activate", Sync, Json_, {{"id", arg::text}},
                     [](HostContext& context, const Arguments& args) -> CommandOutcome {
                         auto* probe = dynamic_cast<platform::MenuProbe*>(&context.menu);
                         if (!probe) return no_seam("native menu");
                         return answer(probe->activate_menu_item(args.text("id")));
                     }});
    table.push_back({"test_window_state", Sync, Json_, {},
                     [](HostContext& context, const Arguments&) -> CommandOutcome {
                         auto* probe = dynamic_cast<platform::WindowProbe*>(&context.window);
                         if (!probe) return no_seam("native window");
                         return answer(probe->describe_window());
                     }});
    table.push_back({"test_maximize_window", Sync, Json_, {{"maximized", arg::any_json}},
                     [](HostContext& context, const Arguments& args) -> CommandOutcome {
                         auto* probe = dynamic_cast<platform::WindowProbe*>(&context.window);
                         if (!probe) return no_seam("native window");
                         // Any JSON is accepted, but only a literal true maximizes; false, null, 1
                         // or "true" all pass false.
                         probe->set_maximized(args.value("maximized") == true);
                         return answer_null();
                     }});
    table.push_back({"test_place_window", Sync, Json_,
                     {{"x", arg::int32}, {"y", arg::int32}, {"width", arg::int32}, {"height", arg::int32}},
                     [](HostContext& context, const Arguments& args) -> CommandOutcome {
                         auto* probe = dynamic_cast<platform::WindowProbe*>(&context.window);
                         if (!probe) return no_seam("native window");
                         probe->place_window(args.int32("x"), args.int32("y"), args.int32("width"),
                                             args.int32("height"));
                         return answer_null();
                     }});
    // The carrier's raw body and headers, echoed back.
    table.push_back({"test_echo_bytes", Async, RawBody, {}, [](HostContext&, const Arguments& args) -> CommandOutcome {
                         // A JSON request is refused, as there would be no raw body to send back.
                         if (!args.is_raw()) return fail("Expected file contents");
                         return CommandAnswer{RawAnswer{args.body()}};
                     }});
    // Makes the same request_close call as the "file.exit" menu item.
    table.push_back({"test_request_close", Sync, Json_, {}, [](HostContext& context, const Arguments&) {
                         context.window.request_close();
                         return answer_null();
                     }});
    table.push_back({"test_echo_headers", Async, RawBody, {}, [](HostContext&, const Arguments& args) {
                         Json headers = Json::object();
                         for (const auto& [name, value] : args.headers())
                             if (name.starts_with("x-")) headers[name] = value;
                         return answer(headers);
                     }});
}

}  // namespace scoreharbour

#endif
