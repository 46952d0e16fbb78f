// A file's bytes handed to a worker of its own, which reads them off the
// page's thread and answers once; a worker that does not answer in time is
// stopped. The caller makes the worker, so the bundler finds its module.

export interface WorkerTexts {
  /** Why the read failed when the worker took longer than `timeoutMs`. */
  tooLong: string;
  /** Why it failed when the worker stopped with an error, from the engine's message (may be empty). */
  stopped: (message: string) => string;
}

/**
 * The worker's one answer to `bytes`, as `read` takes it (which may throw to refuse it).
 * With `fields`, the worker is sent them with the bytes as `bytes`, in one object.
 */
export function askWorker<Answer, Result>(
  start: () => Worker,
  bytes: Uint8Array,
  timeoutMs: number,
  texts: WorkerTexts,
  read: (answer: Answer) => Result,
  fields?: Record<string, unknown>,
): Promise<Result> {
  return new Promise((resolve, reject) => {
    const worker = start();
    const finish = (): void => {
      clearTimeout(timer);
      worker.terminate();
    };
    const timer = setTimeout(() => {
      finish();
      reject(new Error(texts.tooLong));
    }, timeoutMs);
    worker.onmessage = (event: MessageEvent<Answer>) => {
      finish();
      try {
        resolve(read(event.data));
      } catch (error) {
        reject(error instanceof Error ? error : new Error(String(error)));
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      finish();
      reject(new Error(texts.stopped(event.message)));
    };
    // A copy goes over, so the caller's bytes stay usable.
    const copy = bytes.slice();
    worker.postMessage(fields === undefined ? copy : { ...fields, bytes: copy }, [copy.buffer]);
  });
}
