// "Import Summary": where the class list came from and how well it read.

import { textOf } from "../foundation/json/jsonValue";
import type { ClassList } from "../foundation/model/class-list/classListTypes";

export function ImportSummary({ classList }: { classList: ClassList }) {
  const quality = classList.validation?.validationScore ?? 0;
  return (
    <div className="cm-summary" aria-label="Import Summary">
      <h3>Import Summary</h3>
      <div className="cm-fact"><span>File</span><strong>{textOf(classList.fileName)}</strong></div>
      <div className="cm-fact"><span>Import Date</span><strong>{classList.importTime ? new Date(classList.importTime).toLocaleDateString() : "\u2014"}</strong></div>
      <div className="cm-fact">
        <span>Data Quality</span>
        <div className="cm-bar-row">
          <div className="cm-bar"><div style={{ width: `${quality}%` }} /></div>
          <strong>{`${quality}%`}</strong>
        </div>
      </div>
      <div className="cm-fact"><span>Total Students</span><strong>{classList.students.length}</strong></div>
      {(classList.validation?.notes ?? []).map((note) => (
        <p key={note} className="cm-note">
          {note}
        </p>
      ))}
    </div>
  );
}
