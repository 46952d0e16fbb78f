// Turns the page's web-style downloads (an anchor with a download attribute,
// usually over an object URL) into native saves through the host, and outside
// links into the system's opener.

import { rejectWithText, toErrorText } from "../bridge/errorText";
import { invokeCommand } from "../bridge/invoke";
import type { RawBody } from "../bridge/hostBridge";
import { getExportsFolder } from "../project/projectSettings";
import { isHtmlFileName, withReportPolicyBytes } from "./reportPolicy";
import { classifyLink, cleanDownloadName, downloadFileName, isReadableDownload } from "./links";

declare global {
  interface Window {
    __scoreHarbourBridge?: boolean;
  }
}

const rememberedBlobs = new Map<string, Blob>();

/** Saves bytes through the host's save dialog; the saved path, or null when the user cancelled. */
export async function saveDownload(bytes: RawBody, fileName: string): Promise<string | null> {
  const headers: Record<string, string> = { "x-filename": fileName };
  const directory = getExportsFolder();
  if (directory !== null) headers["x-directory"] = directory;
  const answer = await invokeCommand("save_download", bytes, { headers });
  return typeof answer === "string" ? answer : null;
}

/** An HTML document leaves with its own policy, so it fetches nothing when opened in a browser. */
async function withOwnPolicy(file: Blob, fileName: string): Promise<Blob> {
  if (!isHtmlFileName(fileName)) return file;
  // As bytes, not text: a file that is not UTF-8 keeps every byte it had.
  const bytes = withReportPolicyBytes(new Uint8Array(await file.arrayBuffer()));
  return new Blob([bytes.buffer as ArrayBuffer], { type: file.type === "" ? "text/html" : file.type });
}

/**
 * Saves a file the page made (its name made safe) and tells of a failure in
 * an alert; the saved path, or null when the user cancelled or it failed.
 */
export async function saveExport(bytes: Blob | Promise<Blob>, fileName: string): Promise<string | null> {
  try {
    const name = cleanDownloadName(fileName);
    return await saveDownload(await withOwnPolicy(await bytes, name), name);
  } catch (error) {
    console.error("Export failed:", toErrorText(error));
    window.alert(`The file could not be saved.\n\n${toErrorText(error)}`);
    return null;
  }
}

/** Opens a web or mail link with the system's opener; a failure is told in an alert. */
export async function openExternal(url: string): Promise<void> {
  try {
    await invokeCommand("open_external", { url });
  } catch (error) {
    console.error("Could not open link:", toErrorText(error));
    window.alert(`The link could not be opened.\n\n${toErrorText(error)}`);
  }
}

function refuseLink(href: string): void {
  console.warn("Did not follow a link the program does not open:", href);
}

function isDownloadAnchor(anchor: HTMLAnchorElement): boolean {
  return anchor.hasAttribute("download") && (anchor.getAttribute("href") ?? "") !== "";
}

async function bytesOf(href: string, resolved: string): Promise<Blob> {
  const remembered = rememberedBlobs.get(href) ?? rememberedBlobs.get(resolved);
  if (remembered !== undefined) return remembered;
  if (!isReadableDownload(href, location.href)) return rejectWithText(`Files from outside ScoreHarbour are not downloaded: ${href}`);
  const response = await fetch(resolved);
  if (!response.ok) return rejectWithText(`Could not read ${href}: ${response.status} ${response.statusText}`.trim());
  return response.blob();
}

/** Saves the file a download anchor points at, in the background. */
function startNativeSave(anchor: HTMLAnchorElement): void {
  const href = anchor.getAttribute("href") ?? "";
  const fileName = downloadFileName(anchor.getAttribute("download"), href, location.href);
  // Taken now: pages revoke the object URL right after the click.
  void saveExport(bytesOf(href, anchor.href), fileName);
}

/** What a click on the anchor does instead of the page's default; false when the default stands. */
function takeOverClick(anchor: HTMLAnchorElement): boolean {
  if (isDownloadAnchor(anchor)) {
    startNativeSave(anchor);
    return true;
  }
  const href = anchor.getAttribute("href");
  if (href === null || href === "") return false;
  const target = classifyLink(href, location.href);
  if (target === "outside") void openExternal(anchor.href || href);
  else if (target === "refused") refuseLink(href);
  return target !== "page";
}

export function installDownloadBridge(): void {
  if (window.__scoreHarbourBridge === true) return;
  window.__scoreHarbourBridge = true;

  const createObjectURL = URL.createObjectURL.bind(URL);
  const revokeObjectURL = URL.revokeObjectURL.bind(URL);
  URL.createObjectURL = (object: Blob | MediaSource): string => {
    const url = createObjectURL(object);
    if (object instanceof Blob) rememberedBlobs.set(url, object);
    return url;
  };
  URL.revokeObjectURL = (url: string): void => {
    rememberedBlobs.delete(url);
    revokeObjectURL(url);
  };

  const anchorPrototype = HTMLAnchorElement.prototype;
  // The originals are called with the anchor as `this`.
  // eslint-disable-next-line @typescript-eslint/unbound-method
  const click = anchorPrototype.click;
  anchorPrototype.click = function (this: HTMLAnchorElement): void {
    if (!takeOverClick(this)) click.call(this);
  };
  // eslint-disable-next-line @typescript-eslint/unbound-method
  const dispatchEvent = anchorPrototype.dispatchEvent;
  anchorPrototype.dispatchEvent = function (this: HTMLAnchorElement, event: Event): boolean {
    if (event.type === "click" && isDownloadAnchor(this)) {
      startNativeSave(this);
      return false;
    }
    return dispatchEvent.call(this, event);
  };

  document.addEventListener(
    "click",
    (event) => {
      const anchor = event.target instanceof Element ? event.target.closest("a[href]") : null;
      if (!(anchor instanceof HTMLAnchorElement)) return;
      // A click on a link inside text being edited places the cursor.
      if (anchor.closest('[contenteditable=""], [contenteditable="true"]') !== null) return;
      if (takeOverClick(anchor)) event.preventDefault();
    },
    true,
  );

  const open = window.open.bind(window);
  window.open = (url?: string | URL, target?: string, features?: string): WindowProxy | null => {
    const address = url instanceof URL ? url.href : url;
    if (address !== undefined && address !== "") {
      const kind = classifyLink(address, location.href);
      if (kind === "outside") {
        void openExternal(address);
        return null;
      }
      if (kind === "refused") {
        refuseLink(address);
        return null;
      }
    }
    return open(url, target, features);
  };
}
