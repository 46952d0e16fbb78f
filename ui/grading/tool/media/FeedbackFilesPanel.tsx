// "Feedback files": the PDFs, images, videos and other files that go with
// the current student's feedback, kept in the project's feedback folder or,
// without a project, inside the session.

import { File as FileIcon, FileText, Film, FolderOpen, Image as ImageIcon, Paperclip, Trash2 } from "lucide-react";
import { useEffect, useRef, useState, type ClipboardEvent, type DragEvent } from "react";

import { showMessage } from "../../../foundation/bridge/messages";
import { DialogFrame } from "../../../foundation/controls/DialogFrame";
import { baseName } from "../../../foundation/project/paths";
import { useProject } from "../../../foundation/project/useProject";
import { KIND_LABELS, cannotPrintText, feedbackAttachments, formatFileSize, studentLabel, type FeedbackAttachment } from "../../../foundation/model/grading-record/mediaRecords";
import { addFeedbackFile, hostPastedImage, feedbackStore, openFeedbackFile, pickFeedbackFiles } from "./mediaBrowser";
import { checkAttachment, knownCheck, withPrintChecked, type AttachmentCheck } from "../../../foundation/reports/attachmentCheck";
import { attachmentUrl } from "../../../foundation/reports/attachmentRendering";

const KIND_ICONS = { pdf: FileText, image: ImageIcon, video: Film, other: FileIcon } as const;

/** The check of a PDF or picture (its thumbnail, or why it cannot be printed), once it is known. */
function useAttachmentCheck(att: FeedbackAttachment): AttachmentCheck | undefined {
  const [check, setCheck] = useState<AttachmentCheck | undefined>(() => knownCheck(att));
  useEffect(() => {
    let live = true;
    void checkAttachment(att).then((found) => {
      if (live && found !== null) setCheck(found);
    });
    return () => {
      live = false;
    };
  }, [att]);
  return check;
}

function Thumb({ att, check }: { att: FeedbackAttachment; check: AttachmentCheck | undefined }) {
  const Icon = KIND_ICONS[att.kind];
  return (
    <span className={`qz-ffile-thumb kind-${att.kind}`} aria-hidden="true">
      {check?.printable === true ? <img src={check.thumbnail.url} alt="" /> : <Icon size={22} />}
    </span>
  );
}

function Lightbox({ att, onClose }: { att: FeedbackAttachment; onClose: () => void }) {
  const [url, setUrl] = useState<string | null>(null);
  useEffect(() => {
    let revoke = (): void => undefined;
    let live = true;
    void attachmentUrl(att).then(
      (found) => {
        if (!live) return found.revoke();
        revoke = found.revoke;
        setUrl(found.url);
      },
      () => onClose(),
    );
    return () => {
      live = false;
      revoke();
    };
  }, [att, onClose]);
  return (
    <DialogFrame className="qz-ffiles-lightbox" aria-label={att.name} onClick={onClose} onClose={onClose} escapeOn="release">
      {url !== null && <img src={url} alt={att.name} />}
    </DialogFrame>
  );
}

interface FileRowProps {
  att: FeedbackAttachment;
  disabled: boolean;
  onOpen: (att: FeedbackAttachment) => void;
  onChange: (id: string, fields: Partial<FeedbackAttachment>) => void;
  onRemove: (id: string) => void;
}

function FileRow({ att, disabled, onOpen, onChange, onRemove }: FileRowProps) {
  const check = useAttachmentCheck(att);
  const pagesRef = useRef(onChange);
  useEffect(() => {
    pagesRef.current = onChange;
  });
  const pageCount = check?.printable === true ? check.thumbnail.pageCount : undefined;
  useEffect(() => {
    if (pageCount !== undefined && pageCount !== att.pages) pagesRef.current(att.id, { pages: pageCount });
  }, [pageCount, att.id, att.pages]);
  const unprintable = check?.printable === false ? check.reason : null;
  const meta = [KIND_LABELS[att.kind], att.pages !== null && att.pages > 1 ? `${att.pages} pages` : "", att.size > 0 ? formatFileSize(att.size) : ""].filter((part) => part !== "").join(" · ");
  return (
    <li className={`qz-ffile${unprintable === null ? "" : " is-unprintable"}`}>
      <button type="button" className="qz-ffile-open" title={att.kind === "video" ? "Play" : "Open"} onClick={() => onOpen(att)}>
        <Thumb att={att} check={check} />
        <span className="qz-ffile-text">
          <span className="qz-ffile-name">{att.name}</span>
          <span className="qz-ffile-meta">{meta}</span>
          {unprintable !== null && <span className="qz-ffile-problem">{cannotPrintText(unprintable)}</span>}
        </span>
      </button>
      {att.kind === "pdf" || att.kind === "image" ? (
        <label className="qz-ffile-print" title="Add this file to the printed grade report">
          {/* A file that cannot be read is not ticked again; one ticked before can still be unticked. */}
          <input type="checkbox" checked={att.print} disabled={disabled || (unprintable !== null && !att.print)} onChange={(event) => onChange(att.id, { print: event.target.checked })} />
          Print
        </label>
      ) : (
        <span className="qz-ffile-print is-muted">Not printed</span>
      )}
      {att.path !== null && (
        <button
          type="button"
          className="qz-btn qz-btn-icon"
          title={att.kind === "video" ? "Play in the default player" : "Open in the default program"}
          aria-label={`Open ${att.name}`}
          onClick={() => onOpen(att)}
        >
          <FolderOpen size={16} />
        </button>
      )}
      <button type="button" className="qz-btn qz-btn-icon qz-btn-danger" title="Remove from this student's grading" aria-label={`Remove ${att.name}`} disabled={disabled} onClick={() => onRemove(att.id)}>
        <Trash2 size={16} />
      </button>
    </li>
  );
}

export interface FeedbackFilesPanelProps {
  attachments: unknown[];
  student: { name?: unknown; id?: unknown };
  disabled: boolean;
  onAdd: (added: FeedbackAttachment[]) => void;
  onChange: (id: string, fields: Partial<FeedbackAttachment>) => void;
  onRemove: (id: string) => void;
  /** A PDF kept in the session opens in the page's own viewer. */
  onView: (att: FeedbackAttachment) => void;
}

export function FeedbackFilesPanel({ attachments, student, disabled, onAdd, onChange, onRemove, onView }: FeedbackFilesPanelProps) {
  const list = feedbackAttachments({ attachments });
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState("");
  const [dragOver, setDragOver] = useState(false);
  const [lightbox, setLightbox] = useState<FeedbackAttachment | null>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const store = feedbackStore();
  // The project's own name (its folder's name until the project has been read).
  const projectName = useProject().name;
  const label = studentLabel(student);

  // One batch after another, also when a second drop comes while the first is sent: the host gets one file at a time.
  const batches = useRef<Promise<void>>(Promise.resolve());
  const addFiles = (files: File[]): Promise<void> => {
    if (disabled || files.length === 0) return Promise.resolve();
    const run = async (): Promise<void> => {
      setBusy(true);
      try {
        const result = await addFeedbackFile(files, { store: feedbackStore(), student: label });
        if (result.added.length > 0) onAdd(await withPrintChecked(result.added));
        setMessage(result.problems.join(" "));
      } finally {
        setBusy(false);
      }
    };
    batches.current = batches.current.then(run, run);
    return batches.current;
  };

  const onAddFiles = async (): Promise<void> => {
    if (disabled) return;
    const current = feedbackStore();
    if (current === null) {
      chooser.current?.click();
      return;
    }
    setBusy(true);
    try {
      const added = await pickFeedbackFiles(current, label);
      if (added.length > 0) onAdd(await withPrintChecked(added));
      setMessage("");
    } catch (error) {
      setMessage(error instanceof Error ? error.message : String(error));
    } finally {
      setBusy(false);
    }
  };

  const open = (att: FeedbackAttachment): void => {
    if (att.path !== null) {
      openFeedbackFile(att).catch((error: unknown) => void showMessage(error instanceof Error ? error.message : String(error), "error"));
      return;
    }
    if (att.kind === "image") setLightbox(att);
    else if (att.kind === "pdf") onView(att);
    else void showMessage(`${att.name} is kept in this session and cannot be opened here.`, "info");
  };

  const hasFiles = (event: DragEvent): boolean => [...event.dataTransfer.types].includes("Files");
  const onDragOver = (event: DragEvent<HTMLElement>): void => {
    if (disabled || !hasFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
    setDragOver(true);
  };
  const onDrop = (event: DragEvent<HTMLElement>): void => {
    setDragOver(false);
    if (!hasFiles(event)) return;
    event.preventDefault();
    if (disabled) return;
    void addFiles([...event.dataTransfer.files]);
  };
  const onPaste = (event: ClipboardEvent<HTMLElement>): void => {
    const files = [...event.clipboardData.files];
    if (files.length === 0) {
      void hostPastedImage(event.clipboardData).then((file) => {
        if (file !== null) void addFiles([file]);
      });
      return;
    }
    event.preventDefault();
    void addFiles(files);
  };

  const printed = list.filter((att) => att.print).length;
  const place = store === null ? "" : store.assignment !== null ? baseName(store.assignment) : projectName ?? baseName(store.project);
  const foot = `${list.length > 0 ? `${printed} of ${list.length} printed with the report · ` : ""}${
    store === null ? "Kept in this session. Set a project on Home to keep videos and large files." : `Saved in ${place} › Feedback Files`
  }`;

  return (
    <section
      className={`qz-card qz-ffiles${dragOver ? " is-drag-over" : ""}${disabled ? " is-disabled" : ""}`}
      aria-labelledby="qz-ffiles-title"
      tabIndex={0}
      onDragOver={onDragOver}
      onDragEnter={onDragOver}
      onDragLeave={(event) => {
        if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
        setDragOver(false);
      }}
      onDrop={onDrop}
      onPaste={onPaste}
    >
      <input
        ref={chooser}
        type="file"
        multiple
        hidden
        accept="application/pdf,image/*,video/*"
        data-testid="feedback-files-input"
        onChange={(event) => {
          const files = [...(event.target.files ?? [])];
          event.target.value = "";
          void addFiles(files);
        }}
      />
      <div className="qz-ffiles-head">
        <span className="qz-ffiles-icon" aria-hidden="true">
          <Paperclip size={18} />
        </span>
        <div className="qz-ffiles-title">
          <h2 id="qz-ffiles-title">Feedback files</h2>
          <p>
            PDFs, images and videos for this student. PDFs and images marked <strong>Print</strong> are added to the grade report as feedback notes.
          </p>
        </div>
        <button type="button" className="qz-btn" disabled={disabled || busy} onClick={() => void onAddFiles()}>
          {busy ? "Adding…" : "Add files…"}
        </button>
      </div>
      {list.length === 0 ? (
        <p className="qz-ffiles-empty">Drop PDFs, images or videos here, paste a screenshot, or use Add files….</p>
      ) : (
        <ul className="qz-ffiles-list">
          {list.map((att) => (
            <FileRow key={att.id} att={att} disabled={disabled} onOpen={open} onChange={onChange} onRemove={onRemove} />
          ))}
        </ul>
      )}
      {message !== "" && (
        <p className="qz-ffiles-message" role="status">
          {message}
        </p>
      )}
      <p className="qz-ffiles-foot">{foot}</p>
      {lightbox !== null && <Lightbox att={lightbox} onClose={() => setLightbox(null)} />}
    </section>
  );
}
