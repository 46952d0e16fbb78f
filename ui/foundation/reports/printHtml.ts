// Printing a report: the document goes into a hidden frame of its own and the
// frame's print dialog is opened. The frame is sandboxed without scripts, so
// nothing a report carries (pasted comments, imported descriptions) can run;
// same-origin access lets the page write and print it, and modals allow the
// print dialog inside a sandbox.
//
// The document's page rule is handed to the host first, which starts the
// print dialog from that paper and those margins. The document prints in the
// interface's bundled face: the engine embeds a system face whole once per
// colour of text (a rubric's level colours made one page 4.6 MB), a web face
// only with the letters used.
//
// A frame without scripts runs no event listeners either, not even the
// page's own, so "afterprint" never arrives from it. The engine's print() is
// synchronous (it returns once the dialog is closed and the pages are
// drawn), so its return is taken as the end of printing too.

import { setPrintLayout } from "../bridge/commands";
import { printLayoutOf } from "./printLayout";
import { REPORT_FONT_FACE } from "./reportFont";
import { withReportPolicy } from "../downloads/reportPolicy";

export const PRINT_START_DELAY_MS = 300;
export const PRINT_FALLBACK_START_MS = 1500;
export const PRINT_CLEANUP_DELAY_MS = 500;

const FRAME_SANDBOX = "allow-same-origin allow-modals";

// More specific than a document's own body rule; elements with a face of their own keep it.
export const PRINT_FACE_STYLE = `${REPORT_FONT_FACE}\nhtml body { font-family: 'Inter Variable', sans-serif; }`;

function sendPrintLayout(html: string): void {
  const layout = printLayoutOf(html);
  if (layout === null) return;
  setPrintLayout(layout).catch((error: unknown) => console.error("Could not set the print layout:", error));
}

function addPrintFace(frameDocument: Document): void {
  const style = frameDocument.createElement("style");
  style.textContent = PRINT_FACE_STYLE;
  frameDocument.head.append(style);
}

function createPrintFrame(): HTMLIFrameElement {
  const frame = document.createElement("iframe");
  frame.setAttribute("aria-hidden", "true");
  frame.setAttribute("sandbox", FRAME_SANDBOX);
  frame.tabIndex = -1;
  Object.assign(frame.style, {
    position: "fixed",
    right: "0",
    bottom: "0",
    width: "0",
    height: "0",
    border: "0",
    visibility: "hidden",
  });
  return frame;
}

/** Prints an HTML document once through the system's print dialog; reports nothing to the page. */
export function printHtml(html: string): void {
  // Sent before the frame exists: the host has it long before the print request follows.
  sendPrintLayout(html);
  const frame = createPrintFrame();
  document.body.append(frame);

  let removed = false;
  const removeFrame = (): void => {
    if (removed) return;
    removed = true;
    frame.remove();
  };

  let ended = false;
  const printingEnded = (): void => {
    if (ended) return;
    ended = true;
    setTimeout(removeFrame, PRINT_CLEANUP_DELAY_MS);
  };

  const printNow = (): void => {
    const view = frame.contentWindow;
    if (view === null) {
      removeFrame();
      return;
    }
    view.addEventListener("afterprint", printingEnded, { once: true });
    try {
      view.focus();
      view.print();
    } catch (error) {
      console.error("Could not print:", error);
    }
    printingEnded();
  };

  let started = false;
  const startOnce = (): void => {
    if (started || removed) return;
    started = true;
    printNow();
  };

  const frameDocument = frame.contentDocument;
  if (frameDocument === null) {
    console.error("Could not print: the print frame has no document.");
    removeFrame();
    return;
  }
  frameDocument.open();
  frameDocument.write(withReportPolicy(html));
  frameDocument.close();
  addPrintFace(frameDocument);

  if (frameDocument.readyState === "complete") {
    setTimeout(startOnce, PRINT_START_DELAY_MS);
    return;
  }
  const fallbackStart = setTimeout(startOnce, PRINT_FALLBACK_START_MS);
  frame.addEventListener(
    "load",
    () => {
      clearTimeout(fallbackStart);
      setTimeout(startOnce, PRINT_START_DELAY_MS);
    },
    { once: true },
  );
}
