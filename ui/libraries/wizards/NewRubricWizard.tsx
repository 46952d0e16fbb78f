// The New rubric wizard: a name (or an assignment to name it after), then a
// start from a file, from a library rubric or from nothing.

import { Copy, FileUp, Grid3x3, PencilLine } from "lucide-react";
import { useRef, useState, type ChangeEvent } from "react";

import { useAssignmentController } from "../../foundation/assignments/useAssignmentController";
import { closeWizard, type WizardOptions } from "../../foundation/tools/wizardStore";
import { isRecord } from "../../foundation/json/jsonValue";
import { readRubricFile, type Rubric } from "../../foundation/model/rubric";
import type { AssignmentSummary } from "../../foundation/bridge/projectTypes";
import { findLibraryRubricByTitle, rubricSummary, useProjectRubrics } from "../../foundation/rubric-library";
import { criteriaCount, plural } from "../../foundation/text/plural";
import { WizardChoice, WizardError, WizardFileInput, WizardFrame, WizardNameField } from "./WizardFrame";
import { assignmentLabel } from "./wizardModel";

const STEPS = ["Name", "Start"];

type Start = "import" | "copy" | "empty";

interface ImportedRubric {
  fileName: string;
  rubric: Rubric;
}

/** The rubric of a picked file, or the wizard's refusal. */
async function rubricOfPickedFile(file: { name: string; text(): Promise<string> }): Promise<Rubric> {
  const refusal = `${file.name} is not a rubric ScoreHarbour can read. Choose a rubric JSON file, or a saved session with a rubric in it.`;
  const rubric = readRubricFile(await file.text());
  if (rubric === null) throw new Error(refusal);
  return rubric;
}

function forAssignmentOf(options: WizardOptions): AssignmentSummary | null {
  const value = options.forAssignment;
  return isRecord(value) && typeof value.path === "string" ? (value as unknown as AssignmentSummary) : null;
}

export function NewRubricWizard({ options }: { options: WizardOptions }) {
  const { assignments, active } = useAssignmentController();
  const { rubrics, openRubric, createRubricFromSetup } = useProjectRubrics();
  const initial = forAssignmentOf(options);
  const [step, setStep] = useState(0);
  const [assignmentPath, setAssignmentPath] = useState(initial?.path ?? "");
  const [name, setName] = useState(initial === null ? "" : assignmentLabel(initial));
  const [choice, setChoice] = useState<Start | null>(null);
  const [imported, setImported] = useState<ImportedRubric | null>(null);
  const [copyId, setCopyId] = useState("");
  const [error, setError] = useState("");
  const [busy, setBusy] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  const trimmed = name.trim();
  const taken = findLibraryRubricByTitle(rubrics, trimmed);
  const nameValid = trimmed !== "" && taken === null;
  const copied = rubrics.find((item) => item.id === copyId) ?? null;
  const chosen = choice === "import" ? (imported?.rubric ?? null) : choice === "copy" ? (copied?.rubric ?? null) : null;
  const cancel = (): void => closeWizard(null);

  const openTaken = async (): Promise<void> => {
    closeWizard(null);
    if (taken !== null) await openRubric(taken.id);
  };

  const onFile = async (event: ChangeEvent<HTMLInputElement>): Promise<void> => {
    const file = event.target.files?.[0];
    event.target.value = "";
    if (file === undefined) return;
    try {
      const rubric = await rubricOfPickedFile(file);
      setImported({ fileName: file.name, rubric });
      setChoice("import");
      setError("");
      const title = rubric.assignmentInfo?.title;
      if (trimmed === "" && typeof title === "string" && title.trim() !== "") setName(title.trim());
    } catch (failure) {
      setImported(null);
      if (choice === "import") setChoice(null);
      setError(failure instanceof Error ? failure.message : String(failure));
    }
  };

  const create = async (): Promise<void> => {
    setBusy(true);
    const result = await createRubricFromSetup({ name, rubric: choice === "empty" ? null : chosen });
    setBusy(false);
    if (result !== null) closeWizard(result);
  };

  const footer =
    step === 0
      ? [
          <button key="cancel" type="button" className="qz-btn" onClick={cancel}>
            Cancel
          </button>,
          <button key="next" type="button" className="qz-btn qz-btn-primary" disabled={!nameValid} onClick={() => setStep(1)}>
            Next
          </button>,
        ]
      : [
          <button key="back" type="button" className="qz-btn" onClick={() => setStep(0)}>
            Back
          </button>,
          <button key="create" type="button" className="qz-btn qz-btn-primary" disabled={busy || choice === null || (choice !== "empty" && chosen === null)} onClick={() => void create()}>
            Create and open in Rubric Builder
          </button>,
        ];

  const summary = chosen === null ? null : rubricSummary(chosen);

  return (
    <WizardFrame title="New rubric" icon={<Grid3x3 size={18} />} steps={STEPS} at={step} footer={footer} onCancel={cancel}>
      {step === 0 && (
        <>
          <p className="qz-wizard-lead">Name the rubric. A rubric named after an assignment (like “A2: Pendulum”) is used for it automatically.</p>
          <div className="qz-wizard-row">
            {assignments.length > 0 && (
              <label className="qz-wizard-field qz-wizard-grow">
                <span>For assignment (optional)</span>
                <select
                  value={assignmentPath}
                  onChange={(event) => {
                    setAssignmentPath(event.target.value);
                    const assignment = assignments.find((entry) => entry.path === event.target.value);
                    if (assignment !== undefined) setName(assignmentLabel(assignment));
                  }}
                >
                  <option value="">Not for one assignment</option>
                  {assignments.map((assignment) => (
                    <option key={assignment.path} value={assignment.path}>
                      {assignmentLabel(assignment)}
                      {active?.path === assignment.path ? " (active)" : ""}
                    </option>
                  ))}
                </select>
              </label>
            )}
            <WizardNameField
              label="Rubric name"
              value={name}
              placeholder="A2: Pendulum"
              onChange={setName}
              onEnter={() => {
                if (nameValid) setStep(1);
              }}
            />
          </div>
          {taken !== null && (
            <div className="qz-wizard-note is-warn" role="status">
              <p>“{taken.name}” is already in the rubric library. Open it instead of making a second one, or choose another name.</p>
              <button type="button" className="qz-btn qz-btn-sm" onClick={() => void openTaken()}>
                Open “{taken.name}”
              </button>
            </div>
          )}
        </>
      )}
      {step === 1 && (
        <>
          <p className="qz-wizard-lead">
            How do you want to start <strong>{trimmed}</strong>?
          </p>
          <div className="qz-wizard-choices">
            <WizardChoice
              icon={<FileUp size={18} />}
              title="Import a rubric file"
              text="A rubric JSON file, or a saved session with its rubric. Its criteria and levels come in; the file itself is left where it is."
              selected={choice === "import"}
              onClick={() => chooser.current?.click()}
            />
            {rubrics.length > 0 && (
              <WizardChoice
                icon={<Copy size={18} />}
                title="Copy one from the library"
                text="Start from a rubric you already have, under the new name."
                selected={choice === "copy"}
                onClick={() => {
                  setChoice("copy");
                  setError("");
                }}
              />
            )}
            <WizardChoice
              icon={<PencilLine size={18} />}
              title="Start empty"
              text="Build it in the Rubric Builder."
              selected={choice === "empty"}
              onClick={() => {
                setChoice("empty");
                setError("");
              }}
            />
          </div>
          <WizardFileInput chooser={chooser} accept="application/json,.json,.scoreharbour" label="Rubric file to import" testId="rubric-import-file" onFile={onFile} />
          <WizardError error={error} />
          {choice === "copy" && (
            <label className="qz-wizard-field">
              <span>Rubric to copy</span>
              <select value={copyId} onChange={(event) => setCopyId(event.target.value)}>
                <option value="">Choose a rubric…</option>
                {rubrics.map((item) => (
                  <option key={item.id} value={item.id}>
                    {item.name}
                  </option>
                ))}
              </select>
            </label>
          )}
          {summary !== null && (
            <div className="qz-wizard-summary" role="status">
              <strong>{choice === "import" ? imported?.fileName : copied?.name}</strong>
              <span>
                {criteriaCount(summary.criteria)}, {plural(summary.levels, "level")}, {plural(summary.points, "point")}.
              </span>
              {choice === "import" && (
                <button type="button" className="qz-btn qz-btn-sm" onClick={() => chooser.current?.click()}>
                  Choose another file…
                </button>
              )}
            </div>
          )}
        </>
      )}
    </WizardFrame>
  );
}
