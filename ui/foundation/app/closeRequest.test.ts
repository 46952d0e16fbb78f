import { describe, expect, it, vi } from "vitest";

import { installFakeHostBridge } from "../bridge/fakeHostBridge";
import { closeWindowOnRequest } from "./closeRequest";

describe("closeWindowOnRequest", () => {
  it("destroys the window when the user asks to close it", async () => {
    const host = installFakeHostBridge();
    await closeWindowOnRequest();

    await host.requestClose();

    expect(host.windowOperations()).toEqual(["onCloseRequested", "destroy"]);
    expect(host.state.destroyed).toBe(true);
  });

  it("lets go when destroying is refused, so the next close request still closes the window", async () => {
    const host = installFakeHostBridge();
    host.failWindowOperation("destroy", "The window operation destroy is not permitted.");
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    await closeWindowOnRequest();

    await host.requestClose();
    expect(host.state.destroyed).toBe(false);
    expect(error).toHaveBeenCalledWith("Could not close the window:", "The window operation destroy is not permitted.");

    await host.requestClose();
    expect(host.state.destroyed).toBe(true);
  });
});
