import { NumberField } from "../../foundation/controls/NumberField";
import { numberOrNothing } from "../../foundation/model/rubric";
import type { Rubric } from "../model";
import type { RubricOperations } from "../rubricOperations";

/** A number field's value: the decimal number it starts with ("12 %" is 12), 0 when empty or without one. */
const leadingNumberOrZero = (text: string): number => {
  const number = Number.parseFloat(text);
  return Number.isFinite(number) ? number : 0;
};

export function AssignmentStep({ rubric, ops }: { rubric: Rubric; ops: RubricOperations }) {
  const info = rubric.assignmentInfo;
  return (
    <div className="qz-card">
      <div className="qz-card-head">
        <h2>Assignment Info</h2>
      </div>
      <div className="qz-form">
        <label className="qz-field">
          <span>Title</span>
          <input className="qz-input" value={info.title} onChange={(event) => ops.setInfo("title", event.target.value)} />
        </label>
        <label className="qz-field">
          <span>Description</span>
          <textarea className="qz-input" rows={3} value={info.description} onChange={(event) => ops.setInfo("description", event.target.value)} />
        </label>
        <div className="qz-field-row">
          <label className="qz-field">
            <span>Weight (%)</span>
            <NumberField className="qz-input" value={numberOrNothing(info.weight) ?? 0} parse={leadingNumberOrZero} onValue={(value) => ops.setInfo("weight", value)} />
          </label>
          <label className="qz-field">
            <span>Pass (%)</span>
            <NumberField className="qz-input" value={numberOrNothing(info.passingThreshold) ?? 0} parse={leadingNumberOrZero} onValue={(value) => ops.setInfo("passingThreshold", value)} />
          </label>
        </div>
      </div>
    </div>
  );
}
