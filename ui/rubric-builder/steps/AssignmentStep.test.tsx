import { fireEvent, render, screen } from "@testing-library/react";
import { useEffect, useState } from "react";
import { describe, expect, it } from "vitest";

import { createDefaultRubric, type Rubric } from "../model";
import type { RubricOperations } from "../rubricOperations";
import { AssignmentStep } from "./AssignmentStep";

let stored: Rubric = createDefaultRubric();

function Step() {
  const [rubric, setRubric] = useState(createDefaultRubric);
  useEffect(() => {
    stored = rubric;
  }, [rubric]);
  const ops = {
    setInfo: (field: string, value: string | number) => setRubric((current) => ({ ...current, assignmentInfo: { ...current.assignmentInfo, [field]: value } })),
  } as unknown as RubricOperations;
  return <AssignmentStep rubric={rubric} ops={ops} />;
}

/** Types the way a keyboard does: each key goes after what the field shows now. */
function typeKeys(field: HTMLInputElement, keys: string) {
  for (const key of keys) fireEvent.change(field, { target: { value: field.value + key } });
}

describe("the Assignment step's number fields", () => {
  it.each([
    ["Weight (%)", "weight"],
    ["Pass (%)", "passingThreshold"],
  ] as const)("%s emptied and typed into reads the typed number, and 0 once left empty", (label, field) => {
    render(<Step />);
    const input = screen.getByLabelText<HTMLInputElement>(label);
    fireEvent.change(input, { target: { value: "" } });
    expect(input.value).toBe("");
    expect(stored.assignmentInfo[field]).toBe(0);
    typeKeys(input, "15");
    expect(input.value).toBe("15");
    expect(stored.assignmentInfo[field]).toBe(15);
    fireEvent.change(input, { target: { value: "" } });
    fireEvent.blur(input);
    expect(input.value).toBe("0");
  });
});
