// The grading policy a program type resolves to: its first grades and the way to the Policy Manager.

import type { GradingPolicy } from "../foundation/policies/gradingTypes";

export function PolicyCard({ policy, onView }: { policy: GradingPolicy; onView: () => void }) {
  return (
    <div className="cm-policy">
      <h4>{`\ud83d\udccb Active Grading Policy: ${policy.name}`}</h4>
      {policy.description !== "" && <p>{policy.description}</p>}
      {policy.associatedProgramTypes.length > 0 && <p>{`Programs: ${policy.associatedProgramTypes.join(", ")}`}</p>}
      <ul>
        {policy.gradeScale.slice(0, 4).map((row) => (
          <li key={`${row.alphaGrade}-${row.lowPercent}`}>
            <strong>{row.alphaGrade}</strong> {row.highPercent ? `${row.lowPercent}% - ${row.highPercent}%` : `${row.lowPercent}%+`} {`GPA ${row.gradePoint}`}
          </li>
        ))}
      </ul>
      {policy.gradeScale.length > 4 && <p>{`...and ${policy.gradeScale.length - 4} more grades`}</p>}
      <p className="cm-note">Class List Manager will apply this policy for the selected program type.</p>
      <button type="button" className="qz-link-btn" onClick={onView}>
        View full policy in Policy Manager
      </button>
    </div>
  );
}
