// Frame notes of one criterion: a note tied to a frame of the student's
// animation, with a screenshot when there is one, up to twenty.

import { Camera, Clapperboard, ImagePlus, LoaderCircle, Trash2, X } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, useState, type ClipboardEvent, type DragEvent } from "react";

import { CopyButton } from "../comments/CopyButton";
import { hostPastedImage, imageFilesOf, pastedImageFiles } from "./mediaBrowser";
import { MAX_FRAME_NOTES, frameLabel, frameNoteHasContent, frameNoteLines, newFrameNote, sortFrameNotes, type CriterionImage, type FrameNote } from "../../../foundation/model/grading-record/mediaRecords";
import { frameNotesMessage, isTextTarget, prepareImages } from "./imageFiles";
import { ImagePreview } from "./ImagePreview";

export interface FrameNotesPanelProps {
  notes: FrameNote[];
  open: boolean;
  disabled: boolean;
  onChange: (notes: FrameNote[]) => void;
  onToggle: (open: boolean) => void;
  criterionName?: string;
}

export function FrameNotesPanel({ notes, open, disabled, onChange, onToggle, criterionName = "criterion" }: FrameNotesPanelProps) {
  const [message, setMessage] = useState("");
  const [busy, setBusy] = useState(false);
  const [dragOver, setDragOver] = useState(false);
  const [preview, setPreview] = useState<CriterionImage | null>(null);
  // The frame field to focus once the list handed back holds its note.
  const focusNext = useRef<string | null>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const chooserRow = useRef<string | null>(null);
  const panel = useRef<HTMLDivElement>(null);
  // Edits build on the latest list handed in, so quick successive edits are not lost.
  const latest = useRef(notes);
  useLayoutEffect(() => {
    latest.current = notes;
  });
  useEffect(() => {
    const id = focusNext.current;
    if (id === null) return;
    const field = panel.current?.querySelector<HTMLInputElement>(`[data-note="${CSS.escape(id)}"]`);
    if (field === null || field === undefined) return;
    field.focus();
    focusNext.current = null;
  }, [notes, open]);

  const change = (next: FrameNote[]): void => {
    latest.current = next;
    onChange(next);
  };
  const edit = (id: string, fields: Partial<FrameNote>): void => change(latest.current.map((note) => (note.id === id ? { ...note, ...fields } : note)));

  const addNote = (): void => {
    if (disabled) return;
    if (latest.current.length >= MAX_FRAME_NOTES) {
      setMessage(`This criterion already has the maximum of ${MAX_FRAME_NOTES} frame notes.`);
      return;
    }
    const note = newFrameNote();
    change([...latest.current, note]);
    focusNext.current = note.id;
    setMessage("");
  };

  const addShots = async (files: File[], rowId: string | null): Promise<void> => {
    if (disabled || files.length === 0) return;
    setBusy(true);
    setMessage("");
    try {
      const batch = await prepareImages(files);
      let list = [...latest.current];
      let skipped = 0;
      let firstNew: string | null = null;
      batch.images.forEach((image, index) => {
        const row = index === 0 && rowId !== null ? list.find((note) => note.id === rowId) : undefined;
        if (row !== undefined && row.image === null) {
          list = list.map((note) => (note.id === row.id ? { ...note, image } : note));
          return;
        }
        if (list.length >= MAX_FRAME_NOTES) {
          skipped += 1;
          return;
        }
        const note = newFrameNote({ image });
        firstNew ??= note.id;
        list.push(note);
      });
      if (batch.images.length > 0) {
        change(list);
        if (firstNew !== null) focusNext.current = firstNew;
      }
      setMessage(frameNotesMessage(batch.failed, skipped, MAX_FRAME_NOTES));
    } finally {
      setBusy(false);
    }
  };

  const rowOf = (target: EventTarget | null): string | null => (target instanceof Element ? (target.closest("[data-row]")?.getAttribute("data-row") ?? null) : null);
  const onPaste = (event: ClipboardEvent<HTMLDivElement>): void => {
    const files = isTextTarget(event.target) ? pastedImageFiles(event.clipboardData) : imageFilesOf(event.clipboardData);
    const row = rowOf(event.target);
    if (files.length === 0) {
      void hostPastedImage(event.clipboardData).then((file) => {
        if (file !== null) void addShots([file], row);
      });
      return;
    }
    event.preventDefault();
    void addShots(files, row);
  };
  const hasFiles = (event: DragEvent): boolean => [...event.dataTransfer.types].includes("Files");

  const withContent = notes.filter(frameNoteHasContent).length;
  if (!open) {
    return (
      <button
        type="button"
        className="qz-btn qz-btn-sm qz-frame-notes-toggle"
        aria-expanded={false}
        onClick={() => {
          onToggle(true);
          if (notes.length === 0 && !disabled) addNote();
        }}
      >
        <Clapperboard size={14} aria-hidden="true" />
        {withContent > 0 ? `Frame notes (${withContent})` : "Add frame notes"}
      </button>
    );
  }

  const hasText = notes.some((note) => note.note.trim() !== "");
  return (
    <div
      ref={panel}
      className={`qz-frame-notes${dragOver ? " is-drag-over" : ""}`}
      role="group"
      aria-label={`Frame notes for ${criterionName}`}
      onPaste={onPaste}
      onDragOver={(event) => {
        if (disabled || !hasFiles(event)) return;
        event.preventDefault();
        setDragOver(true);
      }}
      onDragLeave={(event) => {
        if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
        setDragOver(false);
      }}
      onDrop={(event) => {
        setDragOver(false);
        const files = imageFilesOf(event.dataTransfer);
        if (files.length === 0) return;
        event.preventDefault();
        void addShots(files, rowOf(event.target));
      }}
    >
      <div className="qz-frame-notes-head">
        <Clapperboard size={16} aria-hidden="true" />
        <strong>Frame notes</strong>
        <span className="qz-muted">Point feedback at a frame, e.g. 37 or 24-36.</span>
        <span className="qz-frame-notes-actions">
          {hasText && <CopyButton className="qz-btn qz-btn-sm" label={`Copy all frame notes for ${criterionName}`} getContent={() => ({ text: frameNoteLines({ frameNotes: latest.current }).join("\n") })}>Copy all</CopyButton>}
          {notes.length > 1 && (
            <button type="button" className="qz-btn qz-btn-sm" title="Put the notes in frame order" disabled={disabled} onClick={() => change(sortFrameNotes(latest.current))}>
              Sort by frame
            </button>
          )}
          <button type="button" className="qz-btn qz-btn-sm" aria-expanded={true} title="Hide frame notes (they are kept)" onClick={() => onToggle(false)}>
            Hide
          </button>
        </span>
      </div>
      {notes.map((note, index) => {
        const label = frameLabel(note.frame) || `note ${index + 1}`;
        return (
          <div key={note.id} className="qz-frame-note" data-row={note.id}>
            <input
              type="text"
              className="qz-input qz-frame-note-frame"
              data-note={note.id}
              value={note.frame}
              maxLength={20}
              placeholder="Frame"
              aria-label={`Frame number for note ${index + 1}`}
              disabled={disabled}
              onChange={(event) => edit(note.id, { frame: event.target.value })}
            />
            <textarea
              className="qz-frame-note-text"
              rows={2}
              value={note.note}
              placeholder="What to look at on this frame…"
              aria-label={`Note for ${label}`}
              disabled={disabled}
              onChange={(event) => edit(note.id, { note: event.target.value })}
            />
            <CopyButton className="qz-btn qz-btn-icon" label={`Copy the note for ${label}`} disabled={note.note.trim() === ""} getContent={() => ({ text: note.note.trim() })} />
            {note.image !== null ? (
              <span className="qz-frame-note-shot">
                <button type="button" className="qz-image-thumb-open" aria-label={`Enlarge screenshot for ${label}`} onClick={() => setPreview(note.image)}>
                  <img src={note.image.dataUrl} alt={`Screenshot for ${label}`} />
                </button>
                <button type="button" className="qz-image-thumb-remove" title="Remove screenshot" aria-label={`Remove screenshot for ${label}`} disabled={disabled} onClick={() => edit(note.id, { image: null })}>
                  <X size={12} />
                </button>
              </span>
            ) : (
              <button
                type="button"
                className="qz-btn qz-btn-icon"
                title="Add a screenshot (or paste one while typing in this row)"
                aria-label={`Add a screenshot for ${label}`}
                disabled={disabled || busy}
                onClick={() => {
                  chooserRow.current = note.id;
                  chooser.current?.click();
                }}
              >
                <Camera size={14} />
              </button>
            )}
            <button type="button" className="qz-btn qz-btn-icon qz-btn-danger" title="Delete this frame note" aria-label={`Delete ${label}`} disabled={disabled} onClick={() => change(latest.current.filter((entry) => entry.id !== note.id))}>
              <Trash2 size={14} />
            </button>
          </div>
        );
      })}
      <div className="qz-image-drop" tabIndex={disabled ? -1 : 0} aria-label={`Paste a screenshot to add a frame note for ${criterionName}`} aria-busy={busy}>
        {busy ? <LoaderCircle size={16} className="qz-spin" aria-hidden="true" /> : <ImagePlus size={16} aria-hidden="true" />}
        <span className="qz-image-drop-hint">{busy ? "Adding screenshot…" : "Paste a screenshot here (Ctrl+V) to start a frame note, or drop an image."}</span>
        <button type="button" className="qz-btn qz-btn-sm" disabled={disabled || notes.length >= MAX_FRAME_NOTES} onClick={addNote}>
          Add frame note
        </button>
        <span className="qz-image-count">{`${notes.length}/${MAX_FRAME_NOTES}`}</span>
      </div>
      <input
        ref={chooser}
        type="file"
        accept="image/*"
        hidden
        data-testid="frame-note-image-input"
        onChange={(event) => {
          const files = [...(event.target.files ?? [])].slice(0, 1);
          event.target.value = "";
          const row = chooserRow.current;
          chooserRow.current = null;
          void addShots(files, row);
        }}
      />
      {message !== "" && (
        <p className="qz-image-message" role="status">
          {message}
        </p>
      )}
      {preview !== null && <ImagePreview url={preview.dataUrl} label="Screenshot preview" alt="Enlarged screenshot" onClose={() => setPreview(null)} />}
    </div>
  );
}
