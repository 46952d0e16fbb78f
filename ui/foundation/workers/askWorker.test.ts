import { afterEach, describe, expect, it, vi } from "vitest";

import { askWorker } from "./askWorker";

// A worker that records what it was given; the test answers for it.
class FakeWorker {
  onmessage: ((event: MessageEvent) => void) | null = null;
  onerror: ((event: ErrorEvent) => void) | null = null;
  posted: { data: unknown; transfer: Transferable[] } | null = null;
  terminated = false;
  postMessage(data: unknown, transfer: Transferable[]): void {
    this.posted = { data, transfer };
  }
  terminate(): void {
    this.terminated = true;
  }
  answer(data: unknown): void {
    this.onmessage?.(new MessageEvent("message", { data }));
  }
}

const TEXTS = { tooLong: "It took too long.", stopped: (message: string) => `It stopped: ${message}` };

function ask(read: (answer: string) => string = (answer) => answer.toUpperCase()) {
  const worker = new FakeWorker();
  const bytes = new Uint8Array([1, 2, 3]);
  const result = askWorker(() => worker as unknown as Worker, bytes, 1000, TEXTS, read);
  return { worker, bytes, result };
}

afterEach(() => {
  vi.useRealTimers();
});

describe("askWorker", () => {
  it("hands over a copy of the bytes, takes the one answer as read and stops the worker", async () => {
    const { worker, bytes, result } = ask();
    expect(worker.posted?.data).toEqual(bytes);
    expect(worker.posted?.data).not.toBe(bytes);
    expect(worker.posted?.transfer).toEqual([(worker.posted?.data as Uint8Array).buffer]);
    worker.answer("rows");
    await expect(result).resolves.toBe("ROWS");
    expect(worker.terminated).toBe(true);
    expect(bytes).toEqual(new Uint8Array([1, 2, 3]));
  });

  it("sends the fields given with the copied bytes in one object", async () => {
    const worker = new FakeWorker();
    const bytes = new Uint8Array([4, 5]);
    const result = askWorker(() => worker as unknown as Worker, bytes, 1000, TEXTS, (answer: string) => answer, { type: "image/png" });
    const posted = worker.posted?.data as { type: string; bytes: Uint8Array };
    expect(posted).toEqual({ type: "image/png", bytes });
    expect(posted.bytes).not.toBe(bytes);
    expect(worker.posted?.transfer).toEqual([posted.bytes.buffer]);
    worker.answer("done");
    await expect(result).resolves.toBe("done");
  });

  it.each([
    ["an answer the reader refuses", (worker: FakeWorker) => worker.answer("bad"), "Refused: bad"],
    [
      "a worker that stops with an error",
      (worker: FakeWorker) => {
        const event = new ErrorEvent("error", { message: "no zip", cancelable: true });
        worker.onerror?.(event);
        expect(event.defaultPrevented).toBe(true);
      },
      "It stopped: no zip",
    ],
  ])("rejects %s with its sentence and stops the worker", async (_case, fail, sentence) => {
    const { worker, result } = ask((answer) => {
      throw new Error(`Refused: ${answer}`);
    });
    fail(worker);
    await expect(result).rejects.toThrow(sentence);
    expect(worker.terminated).toBe(true);
  });

  it("stops a worker that does not answer in time, and a late answer changes nothing", async () => {
    vi.useFakeTimers();
    const { worker, result } = ask();
    const settled = expect(result).rejects.toThrow("It took too long.");
    vi.advanceTimersByTime(999);
    expect(worker.terminated).toBe(false);
    vi.advanceTimersByTime(1);
    await settled;
    expect(worker.terminated).toBe(true);
    worker.answer("late");
    await expect(result).rejects.toThrow("It took too long.");
  });
});
