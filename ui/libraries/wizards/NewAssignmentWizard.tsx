// The New assignment wizard: a short name and a name, a start from a file or
// from nothing, and a due date; the controller creates the folder.

import { FilePlus2, FileUp, PencilLine } from "lucide-react";
import { useRef, useState, type ChangeEvent } from "react";

import { useAssessment } from "../../foundation/assessment/useAssessment";
import { useAssignmentController } from "../../foundation/assignments/useAssignmentController";
import { closeWizard, type WizardOptions } from "../../foundation/tools/wizardStore";
import { ASSIGNMENT_IMPORT_TYPES, readAssignmentFile, type AssignmentImport } from "../../foundation/assignments/import/assignmentImport";
import { WizardChoice, WizardError, WizardFileInput, WizardFrame, WizardNameField } from "./WizardFrame";
import { TypedDateInput } from "../../foundation/controls/TypedDateInput";
import {
  assignmentSetup,
  codeHint,
  dueFromDetails,
  dueGiven,
  findByCode,
  firstAssignmentNames,
  importSummaryText,
  matchShortName,
  nameFromTitle,
  nextFreeCode,
  NO_DUE,
  type DueValues,
} from "./wizardModel";

const STEPS = ["Name", "Start", "Due date"];

interface Imported {
  fileName: string;
  result: AssignmentImport;
}

export function NewAssignmentWizard({ options }: { options: WizardOptions }) {
  const { setActiveTab, sessionMetadata } = useAssessment();
  const { assignments, activate, createFromSetup, project } = useAssignmentController();
  const [first] = useState(() => firstAssignmentNames(options.suggestion, assignments, sessionMetadata.assignmentLetter));
  const [step, setStep] = useState(0);
  const [shortName, setShortName] = useState(first.shortName);
  const [name, setName] = useState(first.name);
  const [choice, setChoice] = useState<"import" | "empty" | null>(null);
  const [imported, setImported] = useState<Imported | null>(null);
  const [error, setError] = useState("");
  const [due, setDue] = useState<DueValues>(NO_DUE);
  const [busy, setBusy] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);

  const matched = matchShortName(shortName);
  const code = matched?.code ?? shortName;
  const taken = matched === null ? null : findByCode(assignments, matched.code);
  const nameValid = matched !== null && name.trim() !== "" && taken === null;
  const given = dueGiven(due);
  const cancel = (): void => closeWizard(null);

  const openTaken = async (): Promise<void> => {
    closeWizard(null);
    if (taken !== null && (await activate(taken))) setActiveTab("assignment-prompt-generator");
  };

  const onFile = async (event: ChangeEvent<HTMLInputElement>): Promise<void> => {
    const file = event.target.files?.[0];
    event.target.value = "";
    if (file === undefined) return;
    setError("");
    try {
      const result = await readAssignmentFile(file);
      setImported({ fileName: file.name, result });
      setChoice("import");
      setDue((current) => dueFromDetails(current, result.details));
      if (name.trim() === "" && typeof result.details.assignmentTitle === "string" && result.details.assignmentTitle.trim() !== "") {
        setName(nameFromTitle(result.details.assignmentTitle));
      }
    } catch (failure) {
      setImported(null);
      if (choice === "import") setChoice(null);
      setError(failure instanceof Error ? failure.message : String(failure));
    }
  };

  const create = async (): Promise<void> => {
    if (matched === null) return;
    setBusy(true);
    const setup = assignmentSetup({ shortName: matched, name, imported: choice === "import" ? (imported?.result ?? null) : null, due });
    const result = await createFromSetup(setup);
    setBusy(false);
    if (result === null) return;
    setActiveTab("assignment-prompt-generator");
    closeWizard(result);
  };

  const footer = [
    step === 0 ? (
      <button key="cancel" type="button" className="qz-btn" onClick={cancel}>
        Cancel
      </button>
    ) : (
      <button key="back" type="button" className="qz-btn" onClick={() => setStep(step - 1)}>
        Back
      </button>
    ),
    step === 0 ? (
      <button key="next0" type="button" className="qz-btn qz-btn-primary" disabled={!nameValid} onClick={() => setStep(1)}>
        Next
      </button>
    ) : step === 1 ? (
      <button key="next1" type="button" className="qz-btn qz-btn-primary" disabled={choice === null || (choice === "import" && imported === null)} onClick={() => setStep(2)}>
        Next
      </button>
    ) : (
      <button key="create" type="button" className="qz-btn qz-btn-primary" disabled={busy || (!given && !due.notSet)} onClick={() => void create()}>
        {choice === "import" ? "Create assignment" : "Create and write it"}
      </button>
    ),
  ];

  const hint = imported === null ? "" : codeHint(imported.result, code);

  return (
    <WizardFrame title="New assignment" icon={<FilePlus2 size={18} />} steps={STEPS} at={step} footer={footer} onCancel={cancel}>
      {step === 0 && (
        <>
          <p className="qz-wizard-lead">
            Each assignment gets one folder in <strong>{project.name}</strong>, named by its short name. Its details, rubric, saved versions and exports are kept there.
          </p>
          <div className="qz-wizard-row">
            <label className="qz-wizard-field qz-wizard-code">
              <span>Short name</span>
              <input value={shortName} placeholder="A3" maxLength={6} onChange={(event) => setShortName(event.target.value)} />
            </label>
            <WizardNameField
              label="Assignment name"
              value={name}
              placeholder="Pendulum Swing"
              onChange={setName}
              onEnter={() => {
                if (nameValid) setStep(1);
              }}
            />
          </div>
          {shortName.trim() !== "" && matched === null && <p className="qz-wizard-hint">Use a short name like A3: a letter and a number.</p>}
          {taken !== null && matched !== null && (
            <div className="qz-wizard-note is-warn" role="status">
              <p>
                {matched.code} is already in this project: <strong>{taken.name}</strong>. One folder per assignment number keeps files from being split up.
              </p>
              <button type="button" className="qz-btn qz-btn-sm" onClick={() => void openTaken()}>
                Open {matched.code}
              </button>
              <button type="button" className="qz-btn qz-btn-sm" onClick={() => setShortName(nextFreeCode(assignments, matched.letters))}>
                Use {nextFreeCode(assignments, matched.letters)}
              </button>
            </div>
          )}
        </>
      )}
      {step === 1 && (
        <>
          <p className="qz-wizard-lead">
            How do you want to start{" "}
            <strong>
              {code} {name.trim()}
            </strong>
            ?
          </p>
          <div className="qz-wizard-choices">
            <WizardChoice
              icon={<FileUp size={18} />}
              title="Import a file I have"
              text="Assignment Details or Quillmap JSON, a Word document (.docx), a web page (.html) or a text file. It is converted into this assignment; your file is left where it is."
              selected={choice === "import"}
              onClick={() => chooser.current?.click()}
            />
            <WizardChoice
              icon={<PencilLine size={18} />}
              title="Start empty"
              text="Write it in the app: Assignment Details opens with the name filled in. Save there keeps it in this assignment."
              selected={choice === "empty"}
              onClick={() => {
                setChoice("empty");
                setError("");
              }}
            />
          </div>
          <WizardFileInput chooser={chooser} accept={ASSIGNMENT_IMPORT_TYPES} label="Assignment file to import" testId="assignment-import-file" onFile={onFile} />
          <WizardError error={error} />
          {choice === "import" && imported !== null && (
            <div className="qz-wizard-summary" role="status">
              <strong>{imported.fileName}</strong>
              <span>{importSummaryText(imported.result)}</span>
              {hint !== "" && <span className="qz-wizard-summary-hint">{hint}</span>}
              <button type="button" className="qz-btn qz-btn-sm" onClick={() => chooser.current?.click()}>
                Choose another file…
              </button>
            </div>
          )}
        </>
      )}
      {step === 2 && (
        <>
          <p className="qz-wizard-lead">
            When is {code} due?{choice === "import" && given ? " These came from your file; check them." : ""} You can change it later in Assignment Details or Bulk edit.
          </p>
          <div className="qz-wizard-row">
            <label className="qz-wizard-field qz-wizard-small">
              <span>Week</span>
              <input type="number" min={1} step={1} value={due.week} disabled={due.notSet} onChange={(event) => setDue({ ...due, week: event.target.value })} />
            </label>
            <label className="qz-wizard-field">
              <span>Due date</span>
              <TypedDateInput kind="date" value={due.date} disabled={due.notSet} onChange={(date) => setDue({ ...due, date })} />
            </label>
            <label className="qz-wizard-field">
              <span>Time</span>
              <TypedDateInput kind="time" value={due.time} disabled={due.notSet} onChange={(time) => setDue({ ...due, time })} />
            </label>
            <label className="qz-wizard-field qz-wizard-small">
              <span>Weight %</span>
              <input type="number" min={0} step={0.5} value={due.weight} onChange={(event) => setDue({ ...due, weight: event.target.value })} />
            </label>
          </div>
          <label className="qz-wizard-check">
            <input type="checkbox" checked={due.notSet} onChange={(event) => setDue({ ...due, notSet: event.target.checked })} />
            Due date not set yet
          </label>
          {!given && !due.notSet && <p className="qz-wizard-hint">Enter a week or a date, or tick “Due date not set yet”.</p>}
        </>
      )}
    </WizardFrame>
  );
}
