// The row that sends one criterion's comments out as a JSON file for an AI
// to polish and takes the returned file (chosen, dropped or pasted) back.

import { Download, Upload, X } from "lucide-react";
import { useRef, useState, type DragEvent, type ReactNode } from "react";

import { saveExport } from "../../../foundation/downloads/downloadBridge";
import { jsonText } from "../../../foundation/json/unknownMembers";

export interface ImportResult {
  status: "error" | "confirm" | "nochange" | "done";
  message: string;
  undo?: () => void;
}

export interface CriterionCommentsTransferProps {
  label: ReactNode;
  disabled: boolean;
  canExport: boolean;
  getExportFile: () => { fileName: string; data: unknown } | null;
  applyImport: (text: string, options: { force: boolean }) => ImportResult;
  criterionName?: string;
}

type Tone = "info" | "success" | "warning" | "error";
interface Status {
  tone: Tone;
  message: string;
  retry?: string;
  undo?: () => void;
}

export function CriterionCommentsTransfer({ label, disabled, canExport, getExportFile, applyImport, criterionName = "criterion" }: CriterionCommentsTransferProps) {
  const [open, setOpen] = useState(false);
  const [pasted, setPasted] = useState("");
  const [status, setStatus] = useState<Status | null>(null);
  const [dragOver, setDragOver] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  const exportFile = async (): Promise<void> => {
    const file = getExportFile();
    if (file === null) return;
    const saved = await saveExport(new Blob([jsonText(file.data, 2)], { type: "application/json" }), file.fileName);
    if (saved !== null) setStatus({ tone: "info", message: `Exported ${file.fileName}. Give the file to your AI tool and ask it to follow the instructions inside, then import the file it returns.` });
  };

  const run = (text: string, force = false): void => {
    const result = applyImport(text, { force });
    if (result.status === "error") setStatus({ tone: "error", message: result.message });
    else if (result.status === "confirm") setStatus({ tone: "warning", message: result.message, retry: text });
    else {
      const undo = result.undo;
      setStatus(result.status === "done" ? { tone: "success", message: result.message, ...(undo === undefined ? {} : { undo }) } : { tone: "info", message: result.message });
      setOpen(false);
      setPasted("");
    }
  };

  const readFile = (files: File[]): void => {
    if (files.length > 1) {
      setStatus({ tone: "error", message: "Drop one comments file at a time." });
      return;
    }
    const file = files[0];
    if (file === undefined) return;
    if (file.type.startsWith("image/")) {
      setStatus({ tone: "error", message: "That is an image, not a comments file. To attach it, drop it on the image area below the comment box." });
      return;
    }
    file.text().then(
      (text) => run(text),
      () => setStatus({ tone: "error", message: "That file could not be read." }),
    );
  };

  const onDrag = (event: DragEvent<HTMLDivElement>): void => {
    if (disabled || ![...event.dataTransfer.types].includes("Files")) return;
    event.preventDefault();
    setDragOver(true);
  };

  return (
    <div
      className={`qz-comments-transfer${dragOver ? " is-drag-over" : ""}`}
      onDragOver={onDrag}
      onDragEnter={onDrag}
      onDragLeave={(event) => {
        if (event.currentTarget.contains(event.relatedTarget as Node | null)) return;
        setDragOver(false);
      }}
      onDrop={(event) => {
        setDragOver(false);
        if (disabled || ![...event.dataTransfer.types].includes("Files")) return;
        event.preventDefault();
        readFile([...event.dataTransfer.files]);
      }}
    >
      <div className="qz-comments-transfer-row">
        <span className="qz-criterion-feedback-label">{label}</span>
        <span className="qz-comments-transfer-buttons">
          <button
            type="button"
            className="qz-btn qz-btn-sm"
            disabled={disabled || !canExport}
            title={canExport ? "Download this criterion’s comments and frame notes as a JSON file for an AI to polish" : "Write a comment or a frame note first"}
            aria-label={`Export comments for ${criterionName}`}
            onClick={() => void exportFile()}
          >
            <Download size={14} aria-hidden="true" />
            Export comments
          </button>
          <button
            type="button"
            className="qz-btn qz-btn-sm"
            disabled={disabled}
            aria-expanded={open}
            title="Load the updated JSON file back into this criterion. You can also drag the file onto this row."
            aria-label={`Import comments for ${criterionName}`}
            onClick={() => setOpen((value) => !value)}
          >
            <Upload size={14} aria-hidden="true" />
            Import comments
          </button>
        </span>
      </div>
      {dragOver && <p className="qz-comments-transfer-hint">{`Drop the comments JSON file to import it into ${criterionName}.`}</p>}
      {open && (
        <div className="qz-comments-import">
          <div className="qz-comments-import-head">
            <button type="button" className="qz-btn qz-btn-sm" onClick={() => chooser.current?.click()}>
              Choose JSON file…
            </button>
            <span className="qz-muted">or drag the JSON file onto this panel, or paste the JSON the AI returned below. Only wording changes; frame numbers and screenshots are kept.</span>
            <button type="button" className="qz-btn qz-btn-icon" aria-label="Close import" title="Close import" onClick={() => setOpen(false)}>
              <X size={14} />
            </button>
          </div>
          <textarea rows={4} value={pasted} placeholder="Paste the updated JSON here…" aria-label={`Pasted comments JSON for ${criterionName}`} onChange={(event) => setPasted(event.target.value)} />
          <button type="button" className="qz-btn qz-btn-sm" disabled={pasted.trim() === ""} onClick={() => run(pasted)}>
            Import pasted JSON
          </button>
          <input
            ref={chooser}
            type="file"
            hidden
            accept=".json,application/json,text/plain"
            data-testid="comments-file-input"
            onChange={(event) => {
              const files = [...(event.target.files ?? [])];
              event.target.value = "";
              readFile(files);
            }}
          />
        </div>
      )}
      {status !== null && (
        <div className={`qz-comments-status tone-${status.tone}`} role="status">
          <span>{status.message}</span>
          {status.retry !== undefined && (
            <button type="button" className="qz-btn qz-btn-sm" onClick={() => run(status.retry ?? "", true)}>
              Import anyway
            </button>
          )}
          {status.undo !== undefined && (
            <button
              type="button"
              className="qz-btn qz-btn-sm"
              onClick={() => {
                status.undo?.();
                setStatus({ tone: "info", message: "Import undone. The previous wording is back." });
              }}
            >
              Undo import
            </button>
          )}
          <button type="button" className="qz-btn qz-btn-icon" aria-label="Dismiss message" title="Dismiss message" onClick={() => setStatus(null)}>
            <X size={14} />
          </button>
        </div>
      )}
    </div>
  );
}
