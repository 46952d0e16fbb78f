// A small, fictional grade book the Grade Book's tests start from: two items,
// two students, one mark. For tests only.

import type { Gradebook } from "../../foundation/model/gradebook/gradebookTypes";

export function labAndEssayBook(): Gradebook {
  return {
    projects: [
      { id: "lab", name: "Lab", maxPoints: 40, weight: 50 },
      { id: "essay", name: "Essay", maxPoints: 100, weight: 50 },
    ],
    students: [
      { id: "s1", name: "Ana Diaz", studentNumber: "1001", email: "ana@college.example" },
      { id: "s2", name: "Ben Ode", studentNumber: "", email: "" },
    ],
    grades: { s1: { lab: null, essay: { rawScore: 80, percentage: 80, letterGrade: "A" } }, s2: {} },
    metadata: { courseCode: "BIO101", courseName: "Biology", programType: "Degree" },
  };
}
