// The copy of every "Copy" button of the grading pages: HTML and plain text
// together where the web view allows it, else the plain text alone, else the
// older copy command through a hidden text box.

export interface ClipboardContent {
  text?: string | undefined;
  html?: string | undefined;
}

function copyCommand(text: string): boolean {
  const focused = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  const box = document.createElement("textarea");
  box.value = text;
  box.readOnly = true;
  box.setAttribute("aria-hidden", "true");
  Object.assign(box.style, { position: "fixed", top: "0", left: "0", width: "1px", height: "1px", opacity: "0" });
  document.body.appendChild(box);
  let copied: boolean;
  try {
    box.focus();
    box.select();
    copied = document.execCommand("copy");
  } catch {
    copied = false;
  } finally {
    box.remove();
    focused?.focus();
  }
  return copied;
}

export async function copyToClipboard({ text = "", html = "" }: ClipboardContent): Promise<boolean> {
  if (text === "" && html === "") return false;
  const clipboard = typeof navigator === "undefined" ? undefined : navigator.clipboard;
  if (html !== "" && clipboard !== undefined && typeof clipboard.write === "function" && typeof ClipboardItem !== "undefined") {
    try {
      await clipboard.write([
        new ClipboardItem({ "text/html": new Blob([html], { type: "text/html" }), "text/plain": new Blob([text], { type: "text/plain" }) }),
      ]);
      return true;
    } catch {
      // the plain text below
    }
  }
  if (clipboard !== undefined && typeof clipboard.writeText === "function") {
    try {
      await clipboard.writeText(text);
      return true;
    } catch {
      // the copy command below
    }
  }
  return copyCommand(text);
}
