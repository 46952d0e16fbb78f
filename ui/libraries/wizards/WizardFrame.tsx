// The frame every set-up wizard shares: the modal dialog over the window, its
// head, the list of steps, the body and the buttons at the foot.

import { Check, X } from "lucide-react";
import { useEffect, useId, useRef, type ChangeEvent, type ReactNode, type RefObject } from "react";

import { DialogFrame } from "../../foundation/controls/DialogFrame";

export interface WizardStepsProps {
  steps: readonly string[];
  at: number;
}

export function WizardSteps({ steps, at }: WizardStepsProps) {
  return (
    <ol className="qz-wizard-steps" aria-label="Steps">
      {steps.map((step, index) => {
        const state = index < at ? "is-done" : index === at ? "is-current" : "";
        return (
          <li key={step} className={state} aria-current={index === at ? "step" : undefined}>
            <span className="qz-wizard-step-dot" aria-hidden="true">
              {index < at ? <Check size={12} strokeWidth={3} /> : index + 1}
            </span>
            {step}
          </li>
        );
      })}
    </ol>
  );
}

export interface WizardChoiceProps {
  icon: ReactNode;
  title: string;
  text: string;
  selected: boolean;
  onClick: () => void;
}

export function WizardChoice({ icon, title, text, selected, onClick }: WizardChoiceProps) {
  return (
    <button type="button" className={`qz-wizard-choice${selected ? " is-selected" : ""}`} aria-pressed={selected} onClick={onClick}>
      <span className="qz-wizard-choice-icon" aria-hidden="true">
        {icon}
      </span>
      <strong>{title}</strong>
      <span>{text}</span>
    </button>
  );
}

export interface WizardNameFieldProps {
  label: string;
  value: string;
  placeholder: string;
  onChange: (value: string) => void;
  // Enter moves on to the next step, when the name allows it.
  onEnter: () => void;
}

export function WizardNameField({ label, value, placeholder, onChange, onEnter }: WizardNameFieldProps) {
  return (
    <label className="qz-wizard-field qz-wizard-grow">
      <span>{label}</span>
      <input
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === "Enter") onEnter();
        }}
      />
    </label>
  );
}

export interface WizardFileInputProps {
  chooser: RefObject<HTMLInputElement | null>;
  accept: string;
  label: string;
  testId: string;
  onFile: (event: ChangeEvent<HTMLInputElement>) => Promise<void>;
}

// The hidden file chooser behind a wizard's "Import" choice.
export function WizardFileInput({ chooser, accept, label, testId, onFile }: WizardFileInputProps) {
  return <input ref={chooser} type="file" className="hidden" accept={accept} aria-label={label} data-testid={testId} onChange={(event) => void onFile(event)} />;
}

export function WizardError({ error }: { error: string }) {
  if (error === "") return null;
  return (
    <p className="qz-wizard-error" role="alert">
      {error}
    </p>
  );
}

export interface WizardFrameProps {
  title: string;
  icon: ReactNode;
  steps: readonly string[];
  at: number;
  children: ReactNode;
  footer: ReactNode;
  onCancel: () => void;
}

const FIRST_FIELD = 'input:not([type="file"]):not(:disabled), select:not(:disabled), .qz-wizard-choice';

export function WizardFrame({ title, icon, steps, at, children, footer, onCancel }: WizardFrameProps) {
  const titleId = useId();
  const dialog = useRef<HTMLDivElement>(null);

  useEffect(() => {
    dialog.current?.querySelector<HTMLElement>(FIRST_FIELD)?.focus();
  }, [at]);

  return (
    <DialogFrame
      ref={dialog}
      overlayClassName="qz-wizard-overlay"
      overlayProps={{
        onMouseDown: (event) => {
          if (event.target === event.currentTarget) onCancel();
        },
      }}
      className="qz-wizard"
      aria-labelledby={titleId}
      onClose={onCancel}
    >
      <div className="qz-wizard-head">
        <span className="qz-wizard-icon" aria-hidden="true">
          {icon}
        </span>
        <h2 id={titleId}>{title}</h2>
        <button type="button" className="qz-wizard-close" aria-label="Cancel" title="Cancel" onClick={onCancel}>
          <X size={18} />
        </button>
      </div>
      <WizardSteps steps={steps} at={at} />
      <div className="qz-wizard-body">{children}</div>
      <div className="qz-wizard-foot">{footer}</div>
    </DialogFrame>
  );
}
