import type { Editor } from "@tiptap/core";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { createRef, useState, type RefObject } from "react";
import { beforeAll, describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../bridge/fakeHostBridge";
import { argsOf } from "../testing/hostScript";
import { tableRows } from "../testing/htmlTables";
import { ASSIGNMENT_FIELD_HTML, sanitizeRichHtml } from "./commentHtml";
import { TiptapEditor } from "./TiptapEditor";

// The test page has no layout; ProseMirror measures ranges and asks what lies at a point.
beforeAll(() => {
  const noRect = (): DOMRect => new DOMRect(0, 0, 0, 0);
  const noRects = (): DOMRectList => Object.assign([], { item: () => null });
  if (Range.prototype.getClientRects === undefined) Range.prototype.getClientRects = noRects;
  if (Range.prototype.getBoundingClientRect === undefined) Range.prototype.getBoundingClientRect = noRect;
  if (document.elementFromPoint === undefined) document.elementFromPoint = () => null;
});

/** A page that keeps the editor's HTML as its value, as the pages do. */
function ControlledEditor({
  initial = "",
  onChange,
  showToolbar,
  tables,
  editorRef,
}: {
  initial?: string;
  onChange?: (html: string) => void;
  showToolbar?: boolean;
  tables?: boolean;
  editorRef?: RefObject<Editor | null>;
}) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <TiptapEditor
        ref={editorRef}
        ariaLabel="Rationale"
        allowed={tables === true ? ASSIGNMENT_FIELD_HTML : undefined}
        value={value}
        showToolbar={showToolbar}
        placeholder="Enter details for Rationale..."
        onChange={(html) => {
          setValue(html);
          onChange?.(html);
        }}
      />
      <button type="button" onClick={() => setValue("<p>From the file</p>")}>
        Load
      </button>
      <output data-testid="value">{value}</output>
    </>
  );
}

const content = () => screen.getByRole("textbox", { name: "Rationale" });
const value = () => screen.getByTestId("value").textContent;
const button = (name: string) => screen.getByRole("button", { name });

function promptInput(): HTMLInputElement {
  const input = document.querySelector<HTMLInputElement>(".win-dialog-input");
  if (input === null) throw new Error("no prompt is open");
  return input;
}

async function answerPrompt(text: string | null): Promise<string> {
  await waitFor(() => promptInput());
  const input = promptInput();
  const label = input.closest("label")?.firstChild?.textContent ?? "";
  const prefilled = input.value;
  await userEvent.clear(input);
  if (text === null) await userEvent.keyboard("{Escape}");
  else await userEvent.type(input, `${text}{Enter}`);
  return `${label}|${prefilled}`;
}

async function selectAll(): Promise<void> {
  await userEvent.click(content());
  await userEvent.keyboard("{Control>}a{/Control}");
}

describe("TiptapEditor", () => {
  it("reports its HTML after typing, and an echoed value leaves the cursor where it was", async () => {
    const onChange = vi.fn();
    render(<ControlledEditor onChange={onChange} />);
    await userEvent.click(content());
    await userEvent.type(content(), "Hello");
    expect(onChange).toHaveBeenLastCalledWith("<p>Hello</p>");
    // No second click: the cursor must stay where the echo left it.
    await userEvent.type(content(), " world", { skipClick: true });
    expect(value()).toBe("<p>Hello world</p>");
  });

  it("takes typed characters in itself, with the marks in force and the input rules, and leaves composed text to the web view", async () => {
    render(<ControlledEditor />);
    await userEvent.click(content());
    const typed = (data: string, init: InputEventInit = {}): boolean => {
      const event = new InputEvent("beforeinput", { inputType: "insertText", data, cancelable: true, bubbles: true, ...init });
      act(() => {
        content().dispatchEvent(event);
      });
      return event.defaultPrevented;
    };
    // "- " at the start of a line makes a list, through the editor's own rule.
    expect([..."- item"].map((character) => typed(character))).toEqual([true, true, true, true, true, true]);
    expect(value()).toBe("<ul><li><p>item</p></li></ul>");
    await userEvent.click(button("Bold"));
    expect(typed("!")).toBe(true);
    expect(value()).toBe("<ul><li><p>item<strong>!</strong></p></li></ul>");
    expect(typed("x", { isComposing: true })).toBe(false);
    expect(typed("x", { inputType: "insertReplacementText" })).toBe(false);
    expect(value()).toBe("<ul><li><p>item<strong>!</strong></p></li></ul>");
  });

  it("takes a new value from outside without reporting it, and Undo does not bring the old text back", async () => {
    const onChange = vi.fn();
    render(<ControlledEditor initial="<p>First</p>" onChange={onChange} />);
    expect(content()).toHaveTextContent("First");
    expect(button("Undo")).toBeDisabled();
    await userEvent.click(button("Load"));
    expect(content()).toHaveTextContent("From the file");
    expect(onChange).not.toHaveBeenCalled();
    expect(button("Undo")).toBeDisabled();
  });

  it("toggles marks, headings, lists and alignment from the toolbar, showing which are active", async () => {
    render(<ControlledEditor initial="<p>Title</p>" />);
    await selectAll();
    await userEvent.click(button("Bold"));
    expect(button("Bold")).toHaveClass("is-active");
    expect(value()).toBe("<p><strong>Title</strong></p>");
    expect(content()).toHaveFocus();

    await userEvent.click(button("H2"));
    await userEvent.click(button("Align Center"));
    expect(value()).toBe('<h2 style="text-align: center;"><strong>Title</strong></h2>');
    expect(button("H2")).toHaveClass("is-active");
    expect(button("H1")).not.toHaveClass("is-active");
    expect(button("Align Center")).toHaveClass("is-active");

    await userEvent.click(button("Bullet List"));
    expect(value()).toContain("<ul><li>");
    expect(button("Bullet List")).toHaveClass("is-active");

    await userEvent.click(button("Undo"));
    expect(value()).not.toContain("<ul>");
    expect(button("Redo")).toBeEnabled();
  });

  it("sets, changes and removes a link through the prompt; Cancel changes nothing", async () => {
    render(<ControlledEditor initial="<p>Course page</p>" />);
    await selectAll();
    await userEvent.click(button("Add Link"));
    expect(await answerPrompt("https://example.edu/course")).toBe("Link address (leave empty to remove the link):|");
    await waitFor(() => expect(value()).toContain('href="https://example.edu/course"'));
    expect(button("Add Link")).toHaveClass("is-active");

    // With the cursor inside the link only, the whole linked range is changed.
    await userEvent.click(content());
    await userEvent.keyboard("{ArrowLeft}{ArrowLeft}");
    await userEvent.click(button("Add Link"));
    expect(await answerPrompt(null)).toBe("Link address (leave empty to remove the link):|https://example.edu/course");
    expect(value()).toContain('href="https://example.edu/course">Course page</a>');

    await userEvent.click(button("Add Link"));
    await answerPrompt("");
    await waitFor(() => expect(value()).toBe("<p>Course page</p>"));
  });

  it("refuses a link or picture address outside the allow-list", async () => {
    const host = installFakeHostBridge();
    host.answer("show_message", () => null);
    render(<ControlledEditor initial="<p>Click me</p>" />);
    await selectAll();
    await userEvent.click(button("Add Link"));
    await answerPrompt("javascript:alert(1)");
    await waitFor(() => expect(argsOf(host, "show_message")).toHaveLength(1));
    expect(argsOf(host, "show_message")[0]).toMatchObject({ kind: "warning", message: expect.stringContaining("mailto:") as unknown });

    await userEvent.click(button("Add Image"));
    await answerPrompt("file:///home/teacher/secret.png");
    await waitFor(() => expect(argsOf(host, "show_message")).toHaveLength(2));
    expect(value()).toBe("<p>Click me</p>");
  });

  it("inserts a picture with the address given", async () => {
    render(<ControlledEditor initial="<p>Diagram</p>" />);
    await userEvent.click(content());
    await userEvent.click(button("Add Image"));
    expect(await answerPrompt("https://example.edu/diagram.png")).toBe("Image address (URL):|");
    await waitFor(() => expect(value()).toContain('<img src="https://example.edu/diagram.png">'));
  });

  it.each([
    ["Image", "Add Image"],
    ["link", "Add Link"],
  ])("the %s box is the editor's: it closes when the editor goes, so no address is given into nothing", async (_box, name) => {
    function Toggled() {
      const [shown, setShown] = useState(true);
      return (
        <>
          {shown && <ControlledEditor initial="<p>Diagram</p>" />}
          <button type="button" onClick={() => setShown(false)}>
            Close the editor
          </button>
        </>
      );
    }
    render(<Toggled />);
    await selectAll();
    await userEvent.click(button(name));
    await waitFor(() => promptInput());
    await userEvent.type(promptInput(), "https://example.edu/diagram.png");
    // The window's menu still works while the box is open: a page switch takes the editor away.
    fireEvent.click(button("Close the editor"));
    expect(screen.queryByRole("textbox")).toBeNull();
    await waitFor(() => expect(document.querySelector(".win-dialog-input")).toBeNull());
    expect(document.querySelector("[inert]")).toBeNull();
  });

  it("sanitises content from outside: loaded documents and pasted HTML", async () => {
    const loaded =
      '<p onclick="steal()">Hi <a href="javascript:alert(1)">there</a><script>steal()</script></p><img src="data:image/png;base64,iVBORw0KGgo="><img src="file:///x.png">';
    render(<ControlledEditor initial={loaded} />);
    const editor = content();
    expect(editor.innerHTML).not.toMatch(/javascript:|onclick|script|file:/);
    expect(editor.querySelectorAll("img")).toHaveLength(1);
    expect(editor.querySelector("img")).toHaveAttribute("src", "data:image/png;base64,iVBORw0KGgo=");
    expect(editor.querySelector("a")).toBeNull();

    await userEvent.click(editor);
    const html = '<p>Pasted <a href="JAVASCRIPT:alert(1)">bad</a> and <a href="https://example.edu">good</a><img src=x onerror="steal()"></p>';
    act(() => {
      fireEvent.paste(editor, {
        clipboardData: { types: ["text/html", "text/plain"], getData: (type: string) => ({ "text/html": html, "text/plain": "Pasted bad and good" })[type] ?? "" },
      });
    });
    await waitFor(() => expect(value()).toContain("Pasted"));
    expect(value()).toContain('href="https://example.edu"');
    expect(value()).not.toMatch(/javascript|onerror|src="x"/i);
  });

  it("has the look's classes, shows the placeholder while empty, hides the toolbar when told, and gives the editor by reference", () => {
    const ref = createRef<Editor | null>();
    const { container } = render(<TiptapEditor ref={ref} ariaLabel="Rationale" placeholder="Enter details..." showToolbar={false} editorClassName="min-h-[96px]" />);
    expect(container.firstElementChild).toHaveClass("rich-text-editor", "border-gray-300", "rounded-lg");
    expect(content()).toHaveClass("min-h-[96px]", "p-4", "focus:outline-none");
    expect(content()).toHaveAttribute("aria-placeholder", "Enter details...");
    expect(content().querySelector("p.is-editor-empty")).toHaveAttribute("data-placeholder", "Enter details...");
    expect(screen.queryByRole("toolbar")).not.toBeInTheDocument();
    expect(ref.current?.getHTML()).toBe("<p></p>");
    expect(TiptapEditor.displayName).toBe("TiptapEditor");
  });
});

// A description as the importer writes it from a Word or web-page table: a header row,
// a cell joined over two columns, two lines in one cell.
const TABLE_DESCRIPTION =
  '<p>Hand in:</p><table><thead><tr><th>Part</th><th>Weight</th></tr></thead><tbody><tr><td>Data table</td><td>40%</td></tr><tr><td colspan="2">Sketch<br>Labelled axes</td></tr></tbody></table><p>On time.</p>';

/** Where `text` begins in the editor's document, as a click before it puts the cursor. */
function textPosition(editor: Editor | null, text: string): number {
  let found = -1;
  editor?.state.doc.descendants((node, position) => {
    if (found < 0 && node.isText && node.text?.includes(text) === true) found = position + node.text.indexOf(text);
  });
  if (found < 0) throw new Error(`no "${text}" in the editor`);
  return found;
}

describe("TiptapEditor with tables", () => {
  it("holds a description's table through an edit, and writes it so the allow-list keeps it whole", async () => {
    const editor = createRef<Editor | null>();
    render(<ControlledEditor initial={TABLE_DESCRIPTION} tables editorRef={editor} />);
    expect(content().querySelectorAll("table tr")).toHaveLength(3);
    await userEvent.click(content());
    act(() => {
      editor.current?.commands.setTextSelection(textPosition(editor.current, "40%"));
    });
    await userEvent.keyboard("about ");
    const written = value() ?? "";
    const rows = [["th:Part", "th:Weight"], ["td:Data table", "td:about 40%"], ["td2:Sketch|Labelled axes"]];
    expect(tableRows(written)).toEqual(rows);
    expect(tableRows(sanitizeRichHtml(written, ASSIGNMENT_FIELD_HTML))).toEqual(rows);
  });

  it("unwraps a table without them, as a comment's allow-list does, so a comment shows what its report will", async () => {
    render(<ControlledEditor initial={TABLE_DESCRIPTION} />);
    await userEvent.click(content());
    await userEvent.keyboard("Late ");
    expect(content().querySelector("table")).toBeNull();
    expect(value()).not.toContain("<table");
    expect(content()).toHaveTextContent("Late Hand in:PartWeightData table40%SketchLabelled axesOn time.");
  });
});
