// What the picture worker answers: the picture kept as read, redrawn as a
// JPEG at its stored size, not a picture at all, or a worker that cannot
// decode and draw (an engine without image bitmaps or canvases in workers).

export type PictureAnswer =
  | { kind: "kept"; width: number; height: number }
  | { kind: "drawn"; width: number; height: number; scaled: boolean; jpeg: Blob }
  | { kind: "unreadable" }
  | { kind: "unsupported"; missing: string };

export interface PictureRequest {
  bytes: Uint8Array;
  type: string;
}

const isSize = (value: unknown): value is number => typeof value === "number" && Number.isInteger(value) && value > 0;

/** The worker's answer as the page may trust it; anything else is a fault of the worker. */
export function readPictureAnswer(value: unknown): PictureAnswer {
  if (typeof value === "object" && value !== null) {
    const answer = value as Record<string, unknown>;
    if (answer.kind === "unreadable") return { kind: "unreadable" };
    if (answer.kind === "unsupported") return { kind: "unsupported", missing: typeof answer.missing === "string" ? answer.missing : "" };
    if (answer.kind === "kept" && isSize(answer.width) && isSize(answer.height)) return { kind: "kept", width: answer.width, height: answer.height };
    if (answer.kind === "drawn" && isSize(answer.width) && isSize(answer.height) && answer.jpeg instanceof Blob) {
      return { kind: "drawn", width: answer.width, height: answer.height, scaled: answer.scaled === true, jpeg: answer.jpeg };
    }
  }
  throw new Error("The picture worker gave an unexpected answer.");
}
