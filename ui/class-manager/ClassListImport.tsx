// The Class Manager without a class list: the first import of a roster
// workbook, by drop or file picker, with its status line and the format cards.

import { Upload } from "lucide-react";
import { useEffect, useRef, useState, type DragEvent } from "react";

import { loadClassListInto } from "../foundation/assessment/classListLoading";
import { useAssessmentStore } from "../foundation/assessment/useAssessment";
import { CLASS_LIST_ACCEPT, isClassListFileName } from "../foundation/model/class-list/classListFileTypes";
import { NO_STUDENTS } from "../foundation/model/class-list/classListReader";
import { ClassListFormatCards } from "./ClassListFormatCards";

const STATUS_MS = 3000;

type ImportStatus = "" | "processing" | "success" | "error";
const STATUS_TEXT: Record<ImportStatus, string> = {
  "": "",
  processing: "\ud83d\udcca Processing Excel file...",
  success: "\u2705 Excel file imported successfully!",
  error: "\u2717 Error importing Excel file. Please check format and try again.",
};

export function ClassListImport() {
  const store = useAssessmentStore();
  const [status, setStatus] = useState<ImportStatus>("");
  // Why the last first import failed, with the file's name; it stays until the next file is chosen.
  const [failure, setFailure] = useState("");
  const [dragging, setDragging] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const statusTimer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(statusTimer.current), []);

  const flash = (next: ImportStatus): void => {
    setStatus(next);
    window.clearTimeout(statusTimer.current);
    statusTimer.current = window.setTimeout(() => setStatus(""), STATUS_MS);
  };

  // The error line is the only account of a failed import, so it does not time out.
  const failWith = (file: File, reason: string): void => {
    window.clearTimeout(statusTimer.current);
    setStatus("error");
    setFailure(`"${file.name}": ${reason}`);
  };

  const importFirst = async (file: File | undefined): Promise<void> => {
    if (file === undefined) return;
    setFailure("");
    window.clearTimeout(statusTimer.current);
    setStatus("processing");
    const load = await loadClassListInto(store, file, { course: "sheet" });
    if (load.loaded) flash("success");
    // The page's own line for a sheet without students ends as a sentence.
    else failWith(file, load.error === NO_STUDENTS ? `${NO_STUDENTS}.` : (load.error ?? ""));
  };

  const onDrop = (event: DragEvent<HTMLDivElement>): void => {
    event.preventDefault();
    setDragging(false);
    const files = [...event.dataTransfer.files];
    void importFirst(files.find((file) => isClassListFileName(file.name)) ?? files[0]);
  };

  return (
    <section className="qz-page class-manager" data-page="class-manager" aria-label="Class Manager">
      <input ref={input} type="file" accept={CLASS_LIST_ACCEPT} hidden data-testid="class-list-file" onChange={(event) => void importFirst(event.target.files?.[0])} />
      <div className="cm-import">
        <h2>Import Student List</h2>
        <p>Upload your Excel file to get started</p>
        <div
          className={`cm-drop${dragging ? " cm-drop-over" : ""}`}
          onDragOver={(event) => {
            event.preventDefault();
            setDragging(true);
          }}
          onDragLeave={() => setDragging(false)}
          onDrop={onDrop}
          onClick={() => input.current?.click()}
        >
          <Upload size={32} aria-hidden="true" />
          <strong>Drop your Excel file here</strong>
          <span>or click to browse and select your student roster</span>
          <button type="button" className="qz-btn qz-btn-primary" onClick={(event) => { event.stopPropagation(); input.current?.click(); }}>
            Choose Excel File
          </button>
        </div>
        <p className={`cm-status cm-status-${status || "idle"}`} role={status === "error" ? "alert" : "status"} data-testid="class-import-status">
          {STATUS_TEXT[status]}
          {status === "error" && failure !== "" && <span className="cm-status-reason">{failure}</span>}
        </p>
      </div>
      <ClassListFormatCards />
    </section>
  );
}
