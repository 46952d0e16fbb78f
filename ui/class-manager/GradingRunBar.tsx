// The overview's account of batch grading: where a run stands and the one button that moves it on.

import type { GradingSession } from "../foundation/model/class-list/classListTypes";

interface GradingRunBarProps {
  run: GradingSession;
  studentCount: number;
  rubricLoaded: boolean;
  onStart: () => void;
  onPause: () => void;
  onResume: () => void;
}

export function GradingRunBar({ run, studentCount, rubricLoaded, onStart, onPause, onResume }: GradingRunBarProps) {
  const position = `${run.currentStudentIndex + 1} of ${studentCount}`;
  return (
    <div className="cm-session">
      {run.active ? (
        <>
          <span>{`Grading student ${position}`}</span>
          <button type="button" className="qz-btn" onClick={onPause}>Pause</button>
        </>
      ) : run.currentStudentIndex > 0 ? (
        <>
          <span>{`Paused at student ${position}`}</span>
          <button type="button" className="qz-btn qz-btn-primary" onClick={onResume}>Resume grading</button>
        </>
      ) : (
        <>
          <span>{rubricLoaded ? "Ready to grade" : "Load a rubric to begin"}</span>
          <button type="button" className="qz-btn qz-btn-primary" disabled={!rubricLoaded} onClick={onStart}>Start batch grading</button>
        </>
      )}
    </div>
  );
}
