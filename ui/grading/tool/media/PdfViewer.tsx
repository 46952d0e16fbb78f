// A PDF kept in the session, shown in the page: the web view opens no new
// windows, so its pages are drawn here as pictures.

import { useEffect, useRef, useState } from "react";

import { DialogFrame } from "../../../foundation/controls/DialogFrame";
import type { FeedbackAttachment } from "../../../foundation/model/grading-record/mediaRecords";
import { attachmentBytes, renderPdfPages } from "../../../foundation/reports/attachmentRendering";

export function PdfViewer({ att, onClose }: { att: FeedbackAttachment; onClose: () => void }) {
  const [pages, setPages] = useState<{ images: string[]; pageCount: number } | null>(null);
  const [error, setError] = useState("");
  const closeButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    let live = true;
    closeButton.current?.focus();
    attachmentBytes(att)
      .then((bytes) => renderPdfPages(bytes, { scale: 1.5 }))
      .then(
        (found) => live && setPages(found),
        (failure: unknown) => live && setError(failure instanceof Error ? failure.message : String(failure)),
      );
    return () => {
      live = false;
    };
  }, [att]);
  return (
    <DialogFrame overlayClassName="win-dialog-overlay qz-pdf-viewer-overlay" className="win-dialog qz-pdf-viewer" aria-label={att.name} onClose={onClose}>
      <div className="win-dialog-title">{att.name}</div>
      <div className="win-dialog-body qz-pdf-viewer-pages">
        {error !== "" ? (
          <p role="alert">{`${att.name} could not be shown: ${error}`}</p>
        ) : pages === null ? (
          <p className="qz-muted">Loading pages…</p>
        ) : (
          <>
            {pages.images.map((image, index) => (
              <img key={index} src={image} alt={`${att.name}, page ${index + 1} of ${pages.pageCount}`} />
            ))}
            {pages.images.length < pages.pageCount && <p className="qz-muted">{`The first ${pages.images.length} of ${pages.pageCount} pages are shown.`}</p>}
          </>
        )}
      </div>
      <div className="win-dialog-buttons">
        <button ref={closeButton} type="button" className="win-button win-button-primary" onClick={onClose}>
          Close
        </button>
      </div>
    </DialogFrame>
  );
}
