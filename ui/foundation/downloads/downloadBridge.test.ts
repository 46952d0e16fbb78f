import { waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";

import type { FakeHostBridge } from "../bridge/fakeHostBridge";
import { SETTING } from "../persistence/settingsKeys";
import { argsOf, hostWithSettings, settle } from "../testing/hostScript";
import { installDownloadBridge } from "./downloadBridge";

// jsdom has no object URLs; the bridge wraps whatever the page has.
let nextObject = 0;
const revoked: string[] = [];
const pageOpen = vi.fn((): WindowProxy | null => window);

beforeAll(() => {
  URL.createObjectURL = () => `blob:${location.origin}/object-${++nextObject}`;
  URL.revokeObjectURL = (url: string) => {
    revoked.push(url);
  };
  window.open = pageOpen;
  installDownloadBridge();
});

afterEach(() => {
  vi.unstubAllGlobals();
  document.body.replaceChildren();
});

function anchor(attributes: Record<string, string>, text = "link"): HTMLAnchorElement {
  const element = document.createElement("a");
  for (const [name, value] of Object.entries(attributes)) element.setAttribute(name, value);
  element.textContent = text;
  document.body.append(element);
  return element;
}

function rawSaves(host: FakeHostBridge) {
  return host.calls.flatMap((call) => (call.kind === "invokeRaw" && call.command === "save_download" ? [call] : []));
}

async function savingHost(settings: Record<string, string> = {}): Promise<FakeHostBridge> {
  const host = await hostWithSettings(settings);
  host.answerRaw("save_download", () => "/home/ada/Exports/file");
  host.answer("open_external", () => null);
  host.answer("show_message", () => null);
  return host;
}

/** A page's way of making a download: blob, object URL, anchor click, revoke. */
function downloadLikeAPage(blob: Blob, name: string, how: (link: HTMLAnchorElement) => void = (link) => link.click()): void {
  const url = URL.createObjectURL(blob);
  const link = anchor({ href: url, download: name });
  how(link);
  URL.revokeObjectURL(url);
  link.remove();
}

describe("the download bridge", () => {
  it("saves a clicked object-URL download natively, with the Blob taken at the click", async () => {
    const host = await savingHost();
    const blob = new Blob(["id,name\n1,Ada\n"], { type: "text/csv" });

    downloadLikeAPage(blob, "Grades: Term 1?.csv");
    await settle();

    const [save] = rawSaves(host);
    expect(save?.body).toBe(blob);
    expect(save?.headers).toEqual({ "x-filename": "Grades_ Term 1_.csv" });
    expect(revoked).toContain(`blob:${location.origin}/object-${nextObject}`);
  });

  it.each([
    ["the project's Exports folder", { [SETTING.projectFolder]: "/home/ada/MUS 1402" }, "/home/ada/MUS 1402/Exports"],
    [
      "the active assignment's Exports folder",
      {
        [SETTING.projectFolder]: "C:\\Courses\\MUS 1402\\",
        [SETTING.activeAssignment]: JSON.stringify({ project: "c:/courses/mus 1402", path: "C:\\Courses\\MUS 1402\\Assignments\\A1 Essay" }),
      },
      "C:\\Courses\\MUS 1402\\Assignments\\A1 Essay\\Exports",
    ],
  ])("starts the save dialog in %s", async (_case, settings, directory) => {
    const host = await savingHost(settings);
    downloadLikeAPage(new Blob(["x"]), "...");
    await settle();
    expect(rawSaves(host)[0]?.headers).toEqual({ "x-filename": "export", "x-directory": directory });
  });

  it("saves an HTML file with its policy first and every byte it had, those that are not UTF-8 too", async () => {
    const host = await savingHost();
    const ascii = (text: string): number[] => [...new TextEncoder().encode(text)];
    downloadLikeAPage(new Blob([new Uint8Array([...ascii("<html><head><title>"), 0xff, 0xe9, ...ascii("</title></head></html>")])], { type: "text/html" }), "report.html");
    await settle();
    await waitFor(() => expect(rawSaves(host)).toHaveLength(1));
    const saved = [...new Uint8Array(await (rawSaves(host)[0]?.body as Blob).arrayBuffer())];
    const title = saved.indexOf(0xff);
    expect(saved.slice(title - ascii("<title>").length, title + 2 + ascii("</title>").length)).toEqual([...ascii("<title>"), 0xff, 0xe9, ...ascii("</title>")]);
    expect(new TextDecoder().decode(new Uint8Array(saved.slice(0, title))).startsWith('<html><head><meta http-equiv="Content-Security-Policy"')).toBe(true);
  });

  it("catches dispatched clicks and clicks inside a download anchor", async () => {
    const host = await savingHost();
    let dispatched: boolean | undefined;
    downloadLikeAPage(new Blob(["a"]), "a.txt", (link) => {
      dispatched = link.dispatchEvent(new MouseEvent("click", { bubbles: true, cancelable: true }));
    });
    downloadLikeAPage(new Blob(["b"]), "b.txt", (link) => {
      const inner = document.createElement("span");
      link.append(inner);
      inner.click();
    });
    await settle();
    expect(dispatched).toBe(false);
    expect(rawSaves(host).map((save) => save.headers["x-filename"])).toEqual(["a.txt", "b.txt"]);
  });

  it("reads a same-origin file without a remembered Blob, named after its path", async () => {
    const host = await savingHost();
    const body = new Blob(["xlsx"]);
    // jsdom's Blob and the runtime's Response do not mix, so the answer is a stand-in.
    const fetched = vi.fn((url: string) => {
      void url;
      return Promise.resolve({ ok: true, blob: () => Promise.resolve(body) });
    });
    vi.stubGlobal("fetch", fetched);

    anchor({ href: "/Example-Class-List.xlsx", download: "" }).click();

    await waitFor(() => expect(rawSaves(host)).toHaveLength(1));
    expect(fetched).toHaveBeenCalledWith(`${location.origin}/Example-Class-List.xlsx`);
    expect(rawSaves(host)[0]).toMatchObject({ body, headers: { "x-filename": "Example-Class-List.xlsx" } });
  });

  it.each([
    ["a failing save", "https://example.org/ignored", "No space left on device.", "No space left on device."],
    ["a remote address", "https://example.org/notes.pdf", null, "Files from outside ScoreHarbour are not downloaded: https://example.org/notes.pdf"],
  ])("tells of %s in the alert, leaving the page as it was", async (_case, href, hostFailure, cause) => {
    const host = await savingHost();
    if (hostFailure !== null) host.fail("save_download", hostFailure);
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    const link =
      hostFailure === null ? anchor({ href, download: "notes.pdf" }) : anchor({ href: URL.createObjectURL(new Blob(["x"])), download: "n.pdf" });

    link.click();
    await settle();

    expect(alert).toHaveBeenCalledWith(`The file could not be saved.\n\n${cause}`);
    expect(error).toHaveBeenCalledWith("Export failed:", cause);
    expect(rawSaves(host)).toHaveLength(hostFailure === null ? 0 : 1);
  });

  it("does nothing more when installed again", async () => {
    const host = await savingHost();
    installDownloadBridge();
    downloadLikeAPage(new Blob(["x"]), "once.txt");
    await settle();
    expect(rawSaves(host)).toHaveLength(1);
  });
});

describe("the link bridge", () => {
  it.each([
    ["a mailto link", "mailto:ada@example.org"],
    ["a link to another web origin", "https://example.org/help"],
  ])("opens %s with the system's opener", async (_case, href) => {
    const host = await savingHost();
    const link = anchor({ href });
    const event = new MouseEvent("click", { bubbles: true, cancelable: true });
    link.dispatchEvent(event);
    link.click();
    await settle();
    expect(event.defaultPrevented).toBe(true);
    expect(argsOf(host, "open_external")).toEqual([{ url: link.href }, { url: link.href }]);
  });

  it("leaves a link inside text being edited alone, so the click places the cursor", async () => {
    const host = await savingHost();
    const editable = document.createElement("div");
    editable.setAttribute("contenteditable", "true");
    const link = anchor({ href: "https://example.org/help" });
    editable.appendChild(link);
    document.body.appendChild(editable);
    const event = new MouseEvent("click", { bubbles: true, cancelable: true });
    link.dispatchEvent(event);
    await settle();
    expect(event.defaultPrevented).toBe(false);
    expect(host.invokedCommands()).not.toContain("open_external");
    editable.remove();
  });

  it.each(["#section-2", `${location.origin}/#top`])("follows a link of the page itself (%s)", async (href) => {
    const host = await savingHost();
    const event = new MouseEvent("click", { bubbles: true, cancelable: true });
    anchor({ href }).dispatchEvent(event);
    await settle();
    expect(event.defaultPrevented).toBe(false);
    expect(host.invokedCommands()).not.toContain("open_external");
  });

  it.each(["javascript:void(0)", "file:///etc/hosts", "data:text/html,hi", "other-app://x"])(
    "cancels a %s link with a console line",
    async (href) => {
      const host = await savingHost();
      const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
      const event = new MouseEvent("click", { bubbles: true, cancelable: true });
      anchor({ href }).dispatchEvent(event);
      await settle();
      expect(event.defaultPrevented).toBe(true);
      expect(warn).toHaveBeenCalledWith("Did not follow a link the program does not open:", href);
      expect(host.invokedCommands()).not.toContain("open_external");
    },
  );

  it("answers window.open of an outside or refused address with null, and opens the page's own", async () => {
    const host = await savingHost();
    vi.spyOn(console, "warn").mockImplementation(() => {});
    pageOpen.mockClear();

    expect(window.open("https://example.org/a")).toBeNull();
    expect(window.open(new URL("javascript:alert(1)"))).toBeNull();
    expect(window.open("help.html", "_blank")).toBe(window);
    await settle();

    expect(argsOf(host, "open_external")).toEqual([{ url: "https://example.org/a" }]);
    expect(pageOpen).toHaveBeenCalledTimes(1);
    expect(pageOpen).toHaveBeenCalledWith("help.html", "_blank", undefined);
  });

  it("shows an alert when the host refuses the link", async () => {
    const host = await savingHost();
    host.fail("open_external", "Not a web link: https://example.org");
    const alert = vi.spyOn(window, "alert").mockImplementation(() => {});
    vi.spyOn(console, "error").mockImplementation(() => {});
    anchor({ href: "https://example.org" }).click();
    await settle();
    expect(alert).toHaveBeenCalledWith("The link could not be opened.\n\nNot a web link: https://example.org");
  });
});
