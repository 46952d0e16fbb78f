// The overview's program type selector and the card of the grading policy it resolves to.

import { LoaderCircle } from "lucide-react";

import type { GradingPolicy } from "../foundation/policies/gradingTypes";
import { PolicyCard } from "./PolicyCard";
import type { ClassProgram } from "./useClassProgram";

export function ProgramPolicySection({ program, onViewPolicy }: { program: ClassProgram; onViewPolicy: (policy: GradingPolicy) => void }) {
  const { programType, choices, policy, loading } = program;
  return (
    <div>
      <h3>Program &amp; grading policy</h3>
      <label className="cm-field">
        Program Type:
        <select className="qz-input" value={programType} onChange={(event) => program.choose(event.target.value)}>
          {/* The type the page applies stays listed when no active policy names it: a value without its option would show another type. */}
          {!choices.some((choice) => choice.value === programType) && <option value={programType}>{programType}</option>}
          {choices.map((choice) => <option key={choice.value} value={choice.value}>{choice.label}</option>)}
        </select>
      </label>
      {policy !== null && <PolicyCard policy={policy} onView={() => onViewPolicy(policy)} />}
      {loading && (
        <p className="cm-note">
          <LoaderCircle size={13} className="qz-spin" aria-hidden="true" /> Loading grading policies...
        </p>
      )}
    </div>
  );
}
