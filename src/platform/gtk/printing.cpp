// Printing: the page names the paper and margins of the document it is about
// to print (the engine would otherwise lay every document out on the print
// dialog's own paper with its own quarter-inch margins); the next print
// request starts the dialog from them.

#include "platform/gtk/gtk_host_state.h"

namespace scoreharbour::gtk {

namespace {

const char* paper_name(platform::PrintLayout::Paper paper) {
    switch (paper) {
    case platform::PrintLayout::Paper::Letter: return GTK_PAPER_NAME_LETTER;
    case platform::PrintLayout::Paper::Legal: return GTK_PAPER_NAME_LEGAL;
    case platform::PrintLayout::Paper::A4: return GTK_PAPER_NAME_A4;
    case platform::PrintLayout::Paper::DialogChoice: break;
    }
    return nullptr;
}

GtkPageSetup* page_setup_of(const platform::PrintLayout& layout) {
    GtkPageSetup* setup = gtk_page_setup_new();
    if (const char* name = paper_name(layout.paper)) {
        GtkPaperSize* paper = gtk_paper_size_new(name);
        gtk_page_setup_set_paper_size(setup, paper);
        gtk_paper_size_free(paper);
    }
    gtk_page_setup_set_orientation(setup,
                                   layout.landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    const auto& [top, right, bottom, left] = layout.margins;
    gtk_page_setup_set_top_margin(setup, top, GTK_UNIT_INCH);
    gtk_page_setup_set_right_margin(setup, right, GTK_UNIT_INCH);
    gtk_page_setup_set_bottom_margin(setup, bottom, GTK_UNIT_INCH);
    gtk_page_setup_set_left_margin(setup, left, GTK_UNIT_INCH);
    return setup;
}


gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
    auto* state = static_cast<State*>(data);
    if (state->print_layout) {
        g_autoptr(GtkPageSetup) setup = page_setup_of(*state->print_layout);
        webkit_print_operation_set_page_setup(operation, setup);
        state->print_layout.reset();  // one document's layout, not every later print's
    }
    return FALSE;  // the engine's own print dialog, starting from the page setup above
}

}  // namespace

void watch_printing(State& state, WebKitWebView* view) {
    g_signal_connect(view, "print", G_CALLBACK(on_print), &state);
}

}  // namespace scoreharbour::gtk
