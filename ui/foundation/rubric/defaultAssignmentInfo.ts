// What a rubric grades with when it names no assignment of its own: worth 25 %
// of the course, passed at 60 %, out of 100 points. A rubric read without its
// assignment details takes these, wherever it comes in, so the Rubric Builder,
// the Grading Tool and the reports all count from the same numbers.

export const DEFAULT_ASSIGNMENT_INFO = Object.freeze({ title: "", description: "", weight: 25, passingThreshold: 60, totalPoints: 100 });

/** A fresh copy of the default assignment details, for a rubric to own. */
export const defaultAssignmentInfo = (): { title: string; description: string; weight: number; passingThreshold: number; totalPoints: number } => ({ ...DEFAULT_ASSIGNMENT_INFO });
