import { fireEvent, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { beforeAll, describe, expect, it, vi } from "vitest";

import { CommentEditor } from "./CommentEditor";

function Box({ start, onChange }: { start: string; onChange: (html: string) => void }) {
  const [value, setValue] = useState(start);
  return (
    <CommentEditor
      value={value}
      ariaLabel="Feedback for Thesis"
      placeholder="Add a comment"
      onChange={(html) => {
        setValue(html);
        onChange(html);
      }}
    />
  );
}

// The editor scrolls to a pasted text; the test document has no layout to measure.
beforeAll(() => {
  const measures: Record<string, () => unknown> = { getClientRects: () => Object.assign([], { item: () => null }), getBoundingClientRect: () => new DOMRect() };
  for (const [name, measure] of Object.entries(measures)) if (!(name in Range.prototype)) Object.defineProperty(Range.prototype, name, { value: measure, configurable: true });
});

describe("the comment box", () => {
  // With nothing selected bold waits for the next typed text, as in a focused box: the button shows it pressed.
  it.each<[string, string | null]>([
    ["Bold (Ctrl+B)", null],
    ["Bullet list", "<ul><li><p>Clear thesis</p></li></ul>"],
    ["Align center", 'style="text-align: center'],
  ])("the first press of %s in a box never focused applies it", async (label, expected) => {
    const onChange = vi.fn();
    render(<Box start="<p>Clear thesis</p>" onChange={onChange} />);
    await userEvent.click(screen.getByRole("button", { name: label }));
    await waitFor(() => expect(document.querySelector(".ProseMirror")).not.toBeNull());
    if (expected === null) await waitFor(() => expect(screen.getByRole("button", { name: label })).toHaveAttribute("aria-pressed", "true"));
    else await waitFor(() => expect(String(onChange.mock.lastCall?.[0])).toContain(expected));
  });

  it("shows the sanitised comment until pressed, then edits it; emptied it reports an empty text", async () => {
    const onChange = vi.fn();
    render(<Box start={'<p>Good <b>work</b></p><script>alert(1)</script>'} onChange={onChange} />);
    const shown = screen.getByRole("textbox", { name: "Feedback for Thesis" });
    expect(shown.innerHTML).toBe("<p>Good <b>work</b></p>");
    expect(screen.getByRole("toolbar", { name: "Formatting for Feedback for Thesis" })).toBeInTheDocument();
    await userEvent.click(shown);
    const editor = await waitFor(() => {
      const live = document.querySelector<HTMLElement>(".ProseMirror");
      if (live === null) throw new Error("no editor yet");
      return live;
    });
    expect(editor).toHaveAttribute("aria-label", "Feedback for Thesis");
    await waitFor(() => expect(document.activeElement).toBe(editor));
    await userEvent.keyboard("{Control>}a{/Control}{Backspace}");
    await waitFor(() => expect(onChange).toHaveBeenLastCalledWith(""));
  });

  it("copies nothing while empty and keeps the placeholder over an empty box", () => {
    render(<Box start="" onChange={() => {}} />);
    expect(screen.getByRole("button", { name: "Copy Feedback for Thesis" })).toBeDisabled();
    expect(screen.getByText("Add a comment")).toBeInTheDocument();
  });

  it("a disabled box stays as it is when pressed", async () => {
    render(<CommentEditor value="<p>Kept</p>" onChange={() => {}} disabled ariaLabel="Comment" />);
    await userEvent.click(screen.getByRole("textbox", { name: "Comment" }));
    expect(document.querySelector(".ProseMirror")).toBeNull();
    expect(screen.getByRole("button", { name: "Bold (Ctrl+B)" })).toBeDisabled();
  });

  it.each([
    ["a picture with only markup beside it is left to the criterion's images", "", false],
    ["a text that comes with a picture is pasted as text", "Well timed", true],
  ])("%s", async (_name, plain, pasted) => {
    const onChange = vi.fn();
    render(<Box start="<p>Start</p>" onChange={onChange} />);
    await userEvent.click(screen.getByRole("textbox", { name: "Feedback for Thesis" }));
    const editor = await waitFor(() => {
      const live = document.querySelector<HTMLElement>(".ProseMirror");
      if (live === null) throw new Error("no editor yet");
      return live;
    });
    const shot = new File([new Uint8Array([137, 80, 78, 71])], "shot.png", { type: "image/png" });
    const data: Record<string, string> = { "text/plain": plain, "text/html": plain === "" ? '<img src="https://example.org/shot.png">' : `<p>${plain}</p>` };
    const clipboardData = {
      types: ["text/html", "Files", ...(plain === "" ? [] : ["text/plain"])],
      files: [shot],
      items: [{ kind: "file", type: "image/png", getAsFile: () => shot }],
      getData: (type: string) => data[type] ?? "",
    };
    fireEvent.paste(editor, { clipboardData });
    if (pasted) await waitFor(() => expect(onChange).toHaveBeenLastCalledWith(expect.stringContaining("Well timed")));
    else {
      await new Promise((resolve) => setTimeout(resolve, 50));
      expect(onChange).not.toHaveBeenCalled();
      expect(editor.querySelector("img")).toBeNull();
    }
  });
});
