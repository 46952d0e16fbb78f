// A hidden page that reads a class list and shows everything the reader
// found, without touching the session: to see why a list does not load.

import { FileSpreadsheet } from "lucide-react";
import { useRef, useState } from "react";

import type { Student } from "../foundation/model/class-list/classListTypes";
import { CLASS_LIST_ACCEPT, CLASS_LIST_EXTENSIONS } from "../foundation/model/class-list/classListFileTypes";
import {
  readClassListFile,
  unstoredFormulaNotes,
  validateStudents,
  type ClassListValidation,
  type ParsedClassList,
  type ParsedClassListSuccess,
} from "../foundation/model/class-list/classListReader";
import "./classList.css";

type ShownResult =
  | Exclude<ParsedClassList, ParsedClassListSuccess>
  | (ParsedClassListSuccess & { validation: ClassListValidation; fileName: string; fileSize: number; importTime: string });

const COURSE_FACTS: [string, keyof ParsedClassListSuccess["courseMetadata"]][] = [
  ["Course Code", "courseCode"],
  ["Course Name", "courseName"],
  ["Section", "section"],
  ["Campus", "campus"],
  ["Professors", "professors"],
  ["Term", "term"],
  ["Hours", "hours"],
  ["Grade Scale", "gradeScale"],
  ["Department", "department"],
];

const COLUMNS: [string, keyof Student][] = [
  ["Component", "component"],
  ["ID", "id"],
  ["Name", "name"],
  ["Program", "program"],
  ["Level", "level"],
  ["Campus", "campus"],
  ["Status", "status"],
  ["Email", "email"],
];

export function ExcelImportTestPage() {
  const [result, setResult] = useState<ShownResult | null>(null);
  const [busy, setBusy] = useState(false);
  const chosen = useRef<File | null>(null);
  const input = useRef<HTMLInputElement>(null);

  const read = async (file: File): Promise<void> => {
    chosen.current = file;
    setBusy(true);
    setResult(null);
    const parsed = await readClassListFile(file);
    setResult(
      parsed.success
        ? { ...parsed, validation: validateStudents(parsed.students, parsed.unstoredFormulas), fileName: file.name, fileSize: file.size, importTime: new Date().toLocaleString() }
        : parsed,
    );
    setBusy(false);
  };

  return (
    <section className="qz-page qz-excel-test" data-page="excel-import-test" aria-label="Excel Class List Import Test">
      <h1 className="qz-excel-test-title">{"\u{1F4CA}"} Excel Class List Import Test</h1>
      {result === null && (
        <div className="qz-excel-test-drop">
          <FileSpreadsheet size={40} aria-hidden="true" />
          <p>Upload your Class List Excel ({CLASS_LIST_EXTENSIONS.join("/")})</p>
          <input
            ref={input}
            type="file"
            accept={CLASS_LIST_ACCEPT}
            hidden
            disabled={busy}
            data-testid="class-list-file"
            onChange={(event) => {
              const file = event.target.files?.[0];
              event.target.value = "";
              if (file !== undefined) void read(file);
            }}
          />
          <button type="button" className="qz-btn qz-btn-primary" disabled={busy} onClick={() => input.current?.click()}>
            {busy ? "Processing\u2026" : "Choose File"}
          </button>
        </div>
      )}
      {result !== null && (
        <>
          <div className={`qz-excel-test-status ${result.success ? "is-good" : "is-bad"}`} role="status">
            <strong>{result.success ? "Import Successful!" : "Import Failed"}</strong>
            {result.success ? (
              <dl>
                <dt>File:</dt>
                <dd>
                  {result.fileName} ({(result.fileSize / 1024).toFixed(1)} KB)
                </dd>
                <dt>Imported:</dt>
                <dd>{result.importTime}</dd>
                <dt>Students:</dt>
                <dd>{result.students.length}</dd>
                <dt>Data Quality:</dt>
                <dd>{result.validation.validationScore}%</dd>
              </dl>
            ) : (
              <p>{result.error}</p>
            )}
            {result.success &&
              unstoredFormulaNotes(result.unstoredFormulas).map((note) => (
                <p key={note}>{note}</p>
              ))}
          </div>
          {result.success && (
            <div className="qz-excel-test-box">
              <h2>Course Information</h2>
              <dl>
                {COURSE_FACTS.map(([label, key]) => (
                  <div key={key}>
                    <dt>{label}:</dt>
                    <dd>{String(result.courseMetadata[key] || "\u2014")}</dd>
                  </div>
                ))}
              </dl>
            </div>
          )}
          {result.success && (
            <div className="qz-excel-test-box">
              <h2>Data Validation Report</h2>
              <dl>
                <div>
                  <dt>Total:</dt>
                  <dd>{result.validation.totalStudents}</dd>
                </div>
                <div>
                  <dt>Valid:</dt>
                  <dd>{result.validation.validStudents}</dd>
                </div>
                <div>
                  <dt>Issues:</dt>
                  <dd>{result.validation.issues.length}</dd>
                </div>
                <div>
                  <dt>Score:</dt>
                  <dd>{result.validation.validationScore}%</dd>
                </div>
              </dl>
            </div>
          )}
          {result.success && result.students.length > 0 && (
            <div className="qz-excel-test-box">
              <h2>Student List ({result.students.length})</h2>
              <div className="qz-excel-test-scroll">
                <table className="qz-excel-test-table">
                  <thead>
                    <tr>
                      <th>#</th>
                      {COLUMNS.map(([label]) => (
                        <th key={label}>{label}</th>
                      ))}
                    </tr>
                  </thead>
                  <tbody>
                    {result.students.map((student, index) => (
                      <tr key={index}>
                        <td>{index + 1}</td>
                        {COLUMNS.map(([label, key]) => (
                          <td key={label}>{typeof student[key] === "string" ? student[key] : ""}</td>
                        ))}
                      </tr>
                    ))}
                  </tbody>
                </table>
              </div>
            </div>
          )}
          <details className="qz-excel-test-debug">
            <summary>{"\u{1F50D}"} Debug JSON</summary>
            <pre>{JSON.stringify(result, null, 2)}</pre>
          </details>
        </>
      )}
    </section>
  );
}
