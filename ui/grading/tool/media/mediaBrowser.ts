// The browser side of feedback media in the Grading Tool: pictures taken in
// from a drop or paste, and storing feedback files through the host.
// Thumbnails, reading and drawing for print sit with the reports.

import { invokeCommand } from "../../../foundation/bridge/invoke";
import { call } from "../../../foundation/bridge/call";
import { openProjectFile } from "../../../foundation/bridge/commands";
import { getActiveAssignmentPath, getProjectFolder } from "../../../foundation/project/projectSettings";
import { askWorker } from "../../../foundation/workers/askWorker";
import { readPictureAnswer, type PictureAnswer } from "./pictureAnswer";
import {
  IMAGE_JPEG_QUALITY,
  addDecision,
  attachmentFromHost,
  attachmentKind,
  attachmentType,
  dataUrlSize,
  fileNameOf,
  imagePlan,
  newId,
  storeJpeg,
  type CriterionImage,
  type FeedbackAttachment,
} from "../../../foundation/model/grading-record/mediaRecords";
import { drawJpeg, loadPicture, readAsDataUrl } from "../../../foundation/reports/attachmentRendering";

export interface FeedbackStore {
  project: string;
  assignment: string | null;
}

export function feedbackStore(): FeedbackStore | null {
  const project = getProjectFolder();
  if (project === null || project === "") return null;
  return { project, assignment: getActiveAssignmentPath() };
}

const messageOf = (error: unknown): string => (error instanceof Error ? error.message : typeof error === "string" ? error : String(error));

const UNREADABLE_PICTURE = "That file could not be read as an image.";
export const PICTURE_TIMEOUT_MS = 120_000;

async function fileDataUrl(file: File): Promise<string> {
  try {
    return await readAsDataUrl(file);
  } catch (error) {
    throw new Error(messageOf(error) || "Could not read the image.", { cause: error });
  }
}

/** The picture decoded and redrawn on the page's own thread: for an engine whose workers cannot do it. */
async function prepareOnPage(file: File): Promise<CriterionImage> {
  const fileUrl = await fileDataUrl(file);
  const picture = await loadPicture(fileUrl, UNREADABLE_PICTURE);
  const plan = imagePlan(picture.naturalWidth, picture.naturalHeight, file.size, file.type);
  let stored = fileUrl;
  let width = picture.naturalWidth;
  let height = picture.naturalHeight;
  if (!plan.keep) {
    const jpeg = drawJpeg(picture, plan.width, plan.height, IMAGE_JPEG_QUALITY);
    if (storeJpeg(plan, jpeg, fileUrl)) {
      stored = jpeg;
      width = plan.width;
      height = plan.height;
    }
  }
  return criterionImage(file, stored, width, height);
}

const criterionImage = (file: File, dataUrl: string, width: number, height: number): CriterionImage => ({
  id: newId("img", 6),
  name: file.name || "Pasted image",
  dataUrl,
  width,
  height,
  size: dataUrlSize(dataUrl),
});

// Set once a worker has found that it cannot decode or draw: the rest of the run prepares on the page.
let workersCannotDraw = false;

function askPictureWorker(bytes: Uint8Array, type: string): Promise<PictureAnswer> {
  return askWorker(
    () => new Worker(new URL("./pictureWorker.ts", import.meta.url), { type: "module" }),
    bytes,
    PICTURE_TIMEOUT_MS,
    { tooLong: "The picture took too long to prepare.", stopped: (message) => `The picture could not be prepared${message === "" ? "." : `: ${message}`}` },
    readPictureAnswer,
    { type },
  );
}

/**
 * A picture for a criterion or a frame note, decoded and scaled in a worker
 * so the page keeps answering; on the page's thread only where the engine's
 * workers cannot draw.
 */
export async function prepareFeedbackImage(file: File): Promise<CriterionImage> {
  if (workersCannotDraw || typeof Worker === "undefined") return prepareOnPage(file);
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    throw new Error(messageOf(error) || "Could not read the image.", { cause: error });
  }
  const answer = await askPictureWorker(bytes, file.type);
  if (answer.kind === "unsupported") {
    workersCannotDraw = true;
    console.warn(`Pictures are prepared on the page's thread: this window's workers have no ${answer.missing}.`);
    return prepareOnPage(file);
  }
  if (answer.kind === "unreadable") throw new Error(UNREADABLE_PICTURE);
  if (answer.kind === "kept") return criterionImage(file, await fileDataUrl(file), answer.width, answer.height);
  const jpeg = await readAsDataUrl(answer.jpeg);
  // Drawn at the picture's own size, the file is read only to see which is the shorter.
  const fileUrl = answer.scaled ? "" : await fileDataUrl(file);
  const stored = storeJpeg({ width: answer.width, height: answer.height, keep: false, scaled: answer.scaled }, jpeg, fileUrl) ? jpeg : fileUrl;
  return criterionImage(file, stored, answer.width, answer.height);
}

/** The image files of a drop or paste. */
export function imageFilesOf(transfer: DataTransfer | null): File[] {
  if (transfer === null) return [];
  const fromItems = [...transfer.items]
    .filter((item) => item.kind === "file" && item.type.startsWith("image/"))
    .map((item) => item.getAsFile())
    .filter((file): file is File => file !== null);
  if (fromItems.length > 0) return fromItems;
  return [...transfer.files].filter((file) => file.type.startsWith("image/"));
}

/** A paste of text stays a paste of text. */
export function pastedImageFiles(clipboard: DataTransfer | null): File[] {
  if (clipboard === null) return [];
  if (clipboard.getData("text/plain").trim() !== "") return [];
  return imageFilesOf(clipboard);
}

/**
 * The web view hands a paste of a picture (a screenshot) over with nothing in
 * it; such an empty paste takes the picture from the system clipboard
 * through the host. Null when the paste carried something or there is no picture.
 */
export async function hostPastedImage(clipboard: DataTransfer | null): Promise<File | null> {
  if (clipboard !== null && clipboard.types.length > 0) return null;
  try {
    const answer = await invokeCommand("read_clipboard_image", {});
    // Judged by tag: the buffer may come from another realm than the page's code.
    if (Object.prototype.toString.call(answer) !== "[object ArrayBuffer]") return null;
    const bytes = new Uint8Array(answer as ArrayBuffer);
    return bytes.length === 0 ? null : new File([bytes], "", { type: "image/png" });
  } catch (error) {
    console.error("Could not read the clipboard's picture:", error);
    return null;
  }
}

interface HostFile {
  path: string;
  fileName: string;
  size: number;
}
function readHostFile(value: unknown): HostFile | undefined {
  if (typeof value !== "object" || value === null) return undefined;
  const entry = value as Record<string, unknown>;
  if (typeof entry.path !== "string" || typeof entry.fileName !== "string") return undefined;
  return { path: entry.path, fileName: entry.fileName, size: typeof entry.size === "number" ? entry.size : 0 };
}
const readHostFiles = (value: unknown): HostFile[] | undefined => {
  if (value === null) return [];
  if (!Array.isArray(value)) return undefined;
  const files = value.map(readHostFile);
  return files.every((file) => file !== undefined) ? files : undefined;
};

export async function pickFeedbackFiles(store: FeedbackStore, student: string): Promise<FeedbackAttachment[]> {
  const files = await call("pick_feedback_files", { project: store.project, assignment: store.assignment, student }, readHostFiles);
  return files.map((file) => attachmentFromHost(file));
}

export async function addFeedbackFile(files: readonly File[], { store, student }: { store: FeedbackStore | null; student: string }): Promise<{ added: FeedbackAttachment[]; problems: string[] }> {
  const added: FeedbackAttachment[] = [];
  const problems: string[] = [];
  for (const file of files) {
    const name = fileNameOf(file.name, file.type);
    try {
      const decision = addDecision(name, file.type, file.size, store !== null);
      if (decision.action === "refuse") {
        problems.push(decision.problem);
        continue;
      }
      if (decision.action === "send" && store !== null) {
        const headers: Record<string, string> = { "x-project": store.project, "x-student": student, "x-filename": name };
        if (store.assignment !== null) headers["x-assignment"] = store.assignment;
        const answer = readHostFile(await invokeCommand("add_feedback_file", new Uint8Array(await file.arrayBuffer()), { headers }));
        if (answer === undefined) throw new Error("The program gave an unexpected answer to add_feedback_file.");
        added.push(attachmentFromHost(answer, file.type));
        continue;
      }
      let dataUrl: string;
      try {
        dataUrl = await readAsDataUrl(file);
      } catch {
        problems.push(`${name} could not be read.`);
        continue;
      }
      const kind = attachmentKind(name, file.type);
      added.push({
        id: newId("ff", 5),
        name,
        kind,
        type: attachmentType(name, file.type),
        size: file.size,
        path: null,
        dataUrl,
        pages: null,
        print: kind === "pdf" || kind === "image",
        addedAt: new Date().toISOString(),
      });
    } catch (error) {
      problems.push(`${name}: ${messageOf(error)}`);
    }
  }
  return { added, problems };
}

export function openFeedbackFile(att: FeedbackAttachment): Promise<null> {
  if (att.path === null) return Promise.reject(new Error(`${att.name} has no contents.`));
  return openProjectFile(att.path);
}
