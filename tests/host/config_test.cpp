/*
 * Pins down the values the application starts with and the checks between the page and the native
 * side. The configuration is read as plain data: window, content policy and start address. Its
 * permissions and page origin then feed is_operation_granted, which is asked about one operation
 * at a time. The address tests follow a page request from splitting its address to
 * percent-decoding the name in its path.
 */
#include <gtest/gtest.h>

#include "config/app_config.h"
#include "lib/app.h"
#include "platform/carrier_address.h"

namespace scoreharbour {
namespace {

TEST(AppConfig, DescribesTheHiddenMainWindow) {
    auto built = build_config_on_own_thread();
    ASSERT_TRUE(built.ok());
    const AppConfig& config = *built;
    EXPECT_EQ(config.name, "ScoreHarbour");
    EXPECT_EQ(config.version_text, "0.1.0");
    EXPECT_TRUE(config.identifier.ends_with(".desktop"));
    const auto& window = config.main_window;
    EXPECT_EQ(window.label, "main");
    EXPECT_EQ(window.title, "ScoreHarbour");
    EXPECT_EQ(window.url, "index.html");
    EXPECT_EQ(window.width, 1400);
    EXPECT_EQ(window.height, 900);
    EXPECT_EQ(window.min_width, 1024);
    EXPECT_EQ(window.min_height, 700);
    EXPECT_TRUE(window.center);
    EXPECT_FALSE(window.visible);
    EXPECT_FALSE(window.drag_drop_enabled);
    EXPECT_EQ(window.background_color.red, 243);
    EXPECT_EQ(window.background_color.green, 243);
    EXPECT_EQ(window.background_color.blue, 243);
    EXPECT_EQ(config.interface_dir, "../build");
    EXPECT_EQ(config.start_url(), "scoreharbour://app/index.html");
}

TEST(AppConfig, ThePolicyAllowsNoInlineOrRemoteScript) {
    auto config = make_app_config();
    const auto& policy = config.security.content_security_policy;
    // The closing semicolon is part of the match: a further source after 'self' would push it away
    // and fail the test.
    EXPECT_NE(policy.find("script-src 'self';"), std::string::npos);
    EXPECT_EQ(policy.find("unsafe-eval"), std::string::npos);
    // These four letters cover http: and https: alike, in every directive.
    EXPECT_EQ(policy.find("http"), std::string::npos);
}

TEST(SemanticVersion, ParsesOnlyWholeVersions) {
    auto version = parse_semantic_version("0.1.0");
    EXPECT_EQ(version.major, 0u);
    EXPECT_EQ(version.minor, 1u);
    EXPECT_EQ(version.patch, 0u);
    // A version needs exactly three numeric parts: too few, too many, a letter or an empty part
    // each throw.
    for (const char* bad : {"", "1", "1.2", "1.2.x", "1.2.3.4", "1..2"})
        EXPECT_THROW(parse_semantic_version(bad), std::runtime_error) << bad;
}

TEST(PagePermissions, GrantsTheWindowOperationsThePageNeedsAndNothingElse) {
    auto config = make_app_config();
    const auto origin = config.page_origin();
    auto granted = [&](std::string_view label, std::string_view from, std::string_view operation) {
        return is_operation_granted(config.permissions, label, from, origin, operation);
    };
    for (auto operation : {"window:show", "window:set_focus", "window:set_title", "window:destroy", "event:listen",
                           "event:unlisten", "window:is_visible"})
        EXPECT_TRUE(granted("main", origin, operation)) << operation;
    // window:close is refused although window:destroy is granted, and the trailing space in the
    // last entry shows that names must match exactly.
    for (auto operation : {"window:hide", "window:maximize", "window:set_position", "window:close",
                           "webview:set_webview_zoom", "dialog:open", "opener:open_url", "window-state:save_window_state",
                           "window:show "})
        EXPECT_FALSE(granted("main", origin, operation)) << operation;
    // One condition is broken at a time, on an operation that is otherwise granted, so the label
    // and the origin are each shown to matter.
    EXPECT_FALSE(granted("other", origin, "window:show"));
    EXPECT_FALSE(granted("main", "https://example.org", "window:show"));
    EXPECT_EQ(refused_operation_message("window:hide"),
              "window:hide not allowed: the page has no permission for this operation");
}

TEST(CarrierAddress, SplitsCommandsFromWindowOperations) {
    auto address = platform::parse_scheme_address("scoreharbour-ipc://localhost/command/read_settings?x=1");
    ASSERT_TRUE(address);
    EXPECT_EQ(address->host, "localhost");
    EXPECT_EQ(address->path, "/command/read_settings");
    // %5F is an underscore and, below, %3A a colon: the name comes out decoded, in the form the
    // tables use.
    auto command = platform::parse_carrier_path("/command/no%5Fsuch");
    ASSERT_TRUE(command);
    EXPECT_EQ(command->kind, platform::CarrierTarget::Kind::Command);
    EXPECT_EQ(command->name, "no_such");
    auto window = platform::parse_carrier_path("/window/window%3Ashow");
    ASSERT_TRUE(window);
    EXPECT_EQ(window->kind, platform::CarrierTarget::Kind::WindowOperation);
    EXPECT_EQ(window->name, "window:show");
    EXPECT_FALSE(platform::parse_carrier_path("/other/x"));
    // zz is not hex, so the whole path is refused instead of passing on a half-decoded name.
    EXPECT_FALSE(platform::parse_carrier_path("/command/bad%zz"));
    EXPECT_FALSE(platform::percent_decode("%4"));
    EXPECT_EQ(platform::percent_decode("a%20b"), "a b");
    EXPECT_EQ(platform::percent_decode_lenient("100%.txt%zz%4"), "100%.txt%zz%4");
    // The first % is followed by %4, not by two hex digits, so it stays; %41 becomes A; %2 is cut
    // short and stays.
    EXPECT_EQ(platform::percent_decode_lenient("%%41%2"), "%A%2");
}

}  // namespace
}  // namespace scoreharbour
