import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "./fakeHostBridge";
import { invokeCommand, isDesktop, listenHostEvent } from "./invoke";

describe("invokeCommand", () => {
  it("sends JSON arguments and resolves to the host's answer", async () => {
    const host = installFakeHostBridge();
    host.answer("read_settings", () => ({ "scoreharbour.tutorialSeen": "true" }));
    host.answer("scan_project_folder", (args) => ({ scanned: args.path }));

    await expect(invokeCommand("read_settings")).resolves.toEqual({ "scoreharbour.tutorialSeen": "true" });
    await expect(invokeCommand("scan_project_folder", { path: "C:\\Courses\\MUS 1402" })).resolves.toEqual({
      scanned: "C:\\Courses\\MUS 1402",
    });
    expect(host.calls).toEqual([
      { kind: "invoke", command: "read_settings", args: {} },
      { kind: "invoke", command: "scan_project_folder", args: { path: "C:\\Courses\\MUS 1402" } },
    ]);
  });

  it.each([
    ["Uint8Array", new Uint8Array([1, 2, 3])],
    ["ArrayBuffer", new Uint8Array([4, 5]).buffer],
    ["Blob", new Blob(["a,b\n"], { type: "text/csv" })],
  ])("sends a %s as the raw body with its headers as plain text", async (_kind, body) => {
    const host = installFakeHostBridge();
    host.answerRaw("save_download", () => "/home/ada/Exports/Résumé 1.csv");
    const headers = { "x-filename": "Résumé 1.csv", "x-directory": "/home/ada/Exports" };

    await expect(invokeCommand("save_download", body, { headers })).resolves.toBe("/home/ada/Exports/Résumé 1.csv");
    expect(host.calls).toEqual([{ kind: "invokeRaw", command: "save_download", body, headers }]);
    const call = host.calls[0];
    expect(call?.kind === "invokeRaw" && call.body).toBe(body);
  });

  it("sends a raw body without headers as an empty header map", async () => {
    const host = installFakeHostBridge();
    host.answerRaw("add_feedback_file", () => null);
    await invokeCommand("add_feedback_file", new Uint8Array([0]));
    expect(host.calls[0]).toMatchObject({ kind: "invokeRaw", headers: {} });
  });

  it.each([
    "The folder “/home/ada/Courses/MUS 1402” could not be read: Permission denied.",
    'The file "notes.json" could not be written:\nNo space left on device.',
    "",
  ])("rejects with the host's sentence unchanged: %j", async (sentence) => {
    const host = installFakeHostBridge();
    host.fail("write_settings", sentence);
    host.fail("save_download", sentence);

    await expect(invokeCommand("write_settings", { settings: {} })).rejects.toBe(sentence);
    await expect(invokeCommand("save_download", new Uint8Array([1]))).rejects.toBe(sentence);
  });

  it("rejects with the host's own text for a command it does not know", async () => {
    installFakeHostBridge();
    await expect(invokeCommand("storage_info")).rejects.toBe("Command storage_info not found");
  });

  it("turns a bridge that throws into a rejection with the error's text", async () => {
    const host = installFakeHostBridge();
    host.invoke = () => {
      throw new Error("The bridge is not ready.");
    };
    await expect(invokeCommand("read_settings")).rejects.toBe("The bridge is not ready.");
  });
});

describe("outside the desktop window", () => {
  const withoutWindow = {
    invoke: () => Promise.resolve(null),
    invokeRaw: () => Promise.resolve(null),
    listen: () => 1,
    unlisten: () => {},
  };
  it.each<[string, unknown]>([
    ["no bridge", undefined],
    ["null", null],
    ["a plain string", "bridge"],
    ["a bridge without window operations", withoutWindow],
    ["a bridge whose window lacks operations", { ...withoutWindow, window: { show: () => Promise.resolve() } }],
  ])("%s: isDesktop is false, commands reject, listening is a no-op", async (_case, global) => {
    if (global !== undefined) window.__SCOREHARBOUR__ = global;

    expect(isDesktop()).toBe(false);
    await expect(invokeCommand("read_settings")).rejects.toBe("The command read_settings needs the ScoreHarbour desktop window.");
    const unsubscribe = await listenHostEvent("menu", () => {});
    expect(() => unsubscribe()).not.toThrow();
  });

  it("is the desktop once the host's bridge is present", () => {
    installFakeHostBridge();
    expect(isDesktop()).toBe(true);
  });
});

describe("listenHostEvent", () => {
  it("hands each payload to its own event's handler until unsubscribed", async () => {
    const host = installFakeHostBridge();
    const menu = vi.fn();
    const zoom = vi.fn();
    const stopMenu = await listenHostEvent("menu", menu);
    await listenHostEvent("zoom-changed", zoom);

    host.emit("menu", "file-save");
    host.emit("zoom-changed", 1.25);
    host.emit("open-file", "/home/ada/Sessions/MUS 1402.json");
    stopMenu();
    host.emit("menu", "file-open");

    expect(menu.mock.calls).toEqual([[{ payload: "file-save" }]]);
    expect(zoom.mock.calls).toEqual([[{ payload: 1.25 }]]);
    expect(host.listenerCount("menu")).toBe(0);
    expect(host.listenerCount("zoom-changed")).toBe(1);
  });

  it("unsubscribes only once, leaving other listeners of the event alone", async () => {
    const host = installFakeHostBridge();
    const unlisten = vi.spyOn(host, "unlisten");
    const stop = await listenHostEvent("open-file", () => {});
    const other = vi.fn();
    await listenHostEvent("open-file", other);

    stop();
    stop();
    host.emit("open-file", "/tmp/a.json");

    expect(unlisten).toHaveBeenCalledTimes(1);
    expect(other).toHaveBeenCalledWith({ payload: "/tmp/a.json" });
  });

  it.each<[Parameters<typeof listenHostEvent>[0], unknown]>([
    ["menu", 3],
    ["open-file", null],
  ])("drops a %s event whose payload is %j, with a warning", async (event, payload) => {
    const host = installFakeHostBridge();
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    const handler = vi.fn();
    await listenHostEvent(event, handler);

    host.emit(event, payload);

    expect(handler).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledOnce();
  });
});
