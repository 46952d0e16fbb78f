// The screenshots of one criterion: pasted (also into the comment box the
// strip wraps), dropped or chosen, up to eight.

import { ImagePlus, LoaderCircle, X } from "lucide-react";
import { useRef, useState, type ClipboardEvent, type DragEvent, type ReactNode } from "react";

import { hostPastedImage, imageFilesOf, pastedImageFiles } from "./mediaBrowser";
import { MAX_CRITERION_IMAGES, type CriterionImage } from "../../../foundation/model/grading-record/mediaRecords";
import { isTextTarget, prepareImages, stripMessage } from "./imageFiles";
import { ImagePreview } from "./ImagePreview";

export interface CriterionImageStripProps {
  images: CriterionImage[];
  disabled: boolean;
  onAdd: (images: CriterionImage[]) => void;
  onRemove: (id: string) => void;
  criterionName?: string;
  children?: ReactNode;
}

export function CriterionImageStrip({ images, disabled, onAdd, onRemove, criterionName = "criterion", children }: CriterionImageStripProps) {
  const [message, setMessage] = useState("");
  const [busy, setBusy] = useState(false);
  const [dragOver, setDragOver] = useState(false);
  const [preview, setPreview] = useState<CriterionImage | null>(null);
  const chooser = useRef<HTMLInputElement>(null);

  const add = async (files: File[]): Promise<void> => {
    if (disabled || files.length === 0) return;
    const free = MAX_CRITERION_IMAGES - images.length;
    if (free <= 0) {
      setMessage(`This criterion already has the maximum of ${MAX_CRITERION_IMAGES} images. Remove one to add another.`);
      return;
    }
    const taken = files.slice(0, free);
    setBusy(true);
    setMessage("");
    try {
      const batch = await prepareImages(taken);
      if (batch.images.length > 0) onAdd(batch.images);
      setMessage(stripMessage(batch.failed, files.length - taken.length, MAX_CRITERION_IMAGES));
    } finally {
      setBusy(false);
    }
  };

  const onPaste = (event: ClipboardEvent<HTMLDivElement>): void => {
    const files = isTextTarget(event.target) ? pastedImageFiles(event.clipboardData) : imageFilesOf(event.clipboardData);
    if (files.length === 0) {
      void hostPastedImage(event.clipboardData).then((file) => {
        if (file !== null) void add([file]);
      });
      return;
    }
    event.preventDefault();
    void add(files);
  };
  const hasFiles = (event: DragEvent): boolean => [...event.dataTransfer.types].includes("Files");

  return (
    <div className="qz-image-strip" onPaste={onPaste}>
      {children}
      {images.length > 0 && (
        <div className="qz-image-thumbs">
          {images.map((image, index) => (
            <span key={image.id} className="qz-image-thumb">
              <button type="button" className="qz-image-thumb-open" aria-label={`Enlarge image ${index + 1} for ${criterionName}`} onClick={() => setPreview(image)}>
                <img src={image.dataUrl} alt={`Attachment ${index + 1} for ${criterionName}`} />
              </button>
              <button type="button" className="qz-image-thumb-remove" title="Remove image" aria-label={`Remove image ${index + 1} for ${criterionName}`} disabled={disabled} onClick={() => onRemove(image.id)}>
                <X size={12} />
              </button>
            </span>
          ))}
        </div>
      )}
      <div
        className={`qz-image-drop${dragOver ? " is-drag-over" : ""}`}
        role="group"
        aria-label={`Add images for ${criterionName}`}
        aria-busy={busy}
        tabIndex={disabled ? -1 : 0}
        onDragOver={(event) => {
          if (disabled || !hasFiles(event)) return;
          event.preventDefault();
          setDragOver(true);
        }}
        onDragLeave={() => setDragOver(false)}
        onDrop={(event) => {
          setDragOver(false);
          const files = imageFilesOf(event.dataTransfer);
          if (files.length === 0) return;
          event.preventDefault();
          void add(files);
        }}
      >
        {busy ? <LoaderCircle size={16} className="qz-spin" aria-hidden="true" /> : <ImagePlus size={16} aria-hidden="true" />}
        <span className="qz-image-drop-hint">{busy ? "Adding image…" : "Paste a screenshot here or in the comment box (Ctrl+V), or drop an image."}</span>
        <button type="button" className="qz-btn qz-btn-sm" disabled={disabled || busy} onClick={() => chooser.current?.click()}>
          Choose image…
        </button>
        <span className="qz-image-count">{`${images.length}/${MAX_CRITERION_IMAGES}`}</span>
        <input
          ref={chooser}
          type="file"
          accept="image/*"
          multiple
          hidden
          data-testid="criterion-image-input"
          onChange={(event) => {
            const files = [...(event.target.files ?? [])].filter((file) => file.type.startsWith("image/"));
            event.target.value = "";
            void add(files);
          }}
        />
      </div>
      {message !== "" && (
        <p className="qz-image-message" role="status">
          {message}
        </p>
      )}
      {preview !== null && <ImagePreview url={preview.dataUrl} label="Image preview" alt="Enlarged attachment" onClose={() => setPreview(null)} />}
    </div>
  );
}
