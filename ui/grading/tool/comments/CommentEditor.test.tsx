import { render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { describe, expect, it, vi } from "vitest";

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

describe("the comment box", () => {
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
});
