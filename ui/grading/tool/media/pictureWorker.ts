// The picture worker: decodes one picture and, when it is to be stored
// smaller or as JPEG, draws it on white at its stored size, all off the
// page's thread, so a photo of many megapixels leaves the page answering.

import { IMAGE_JPEG_QUALITY, imagePlan } from "../../../foundation/model/grading-record/mediaRecords";
import type { PictureAnswer, PictureRequest } from "./pictureAnswer";

interface WorkerScope {
  onmessage: ((event: MessageEvent<PictureRequest>) => void) | null;
  postMessage(message: PictureAnswer): void;
}

const scope = self as unknown as WorkerScope;

async function prepare({ bytes, type }: PictureRequest): Promise<PictureAnswer> {
  if (typeof createImageBitmap !== "function") return { kind: "unsupported", missing: "createImageBitmap" };
  if (typeof OffscreenCanvas !== "function") return { kind: "unsupported", missing: "OffscreenCanvas" };
  let bitmap: ImageBitmap;
  try {
    bitmap = await createImageBitmap(new Blob([bytes as BlobPart], { type }));
  } catch {
    return { kind: "unreadable" };
  }
  try {
    if (bitmap.width === 0 || bitmap.height === 0) return { kind: "unreadable" };
    const plan = imagePlan(bitmap.width, bitmap.height, bytes.length, type);
    if (plan.keep) return { kind: "kept", width: bitmap.width, height: bitmap.height };
    const canvas = new OffscreenCanvas(plan.width, plan.height);
    const context = canvas.getContext("2d");
    if (context === null) return { kind: "unsupported", missing: "OffscreenCanvas 2D" };
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, plan.width, plan.height);
    context.drawImage(bitmap, 0, 0, plan.width, plan.height);
    const jpeg = await canvas.convertToBlob({ type: "image/jpeg", quality: IMAGE_JPEG_QUALITY });
    return { kind: "drawn", width: plan.width, height: plan.height, scaled: plan.scaled, jpeg };
  } finally {
    bitmap.close();
  }
}

scope.onmessage = (event) => {
  // A picture too large to be drawn fails here rather than leaving the page waiting.
  void prepare(event.data)
    .catch((): PictureAnswer => ({ kind: "unreadable" }))
    .then((answer) => scope.postMessage(answer));
};
