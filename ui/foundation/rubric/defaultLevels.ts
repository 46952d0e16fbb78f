// The seven achievement levels a new rubric starts with, lowest first. The
// Rubric Builder owns the rest of the rubric model; the arithmetic and its
// tests rely on these keys and multipliers.

export type DefaultLevel = {
  readonly level: string;
  readonly name: string;
  readonly description: string;
  readonly color: string;
  readonly multiplier: number;
  readonly overallComment: string;
};

export const DEFAULT_LEVELS: readonly DefaultLevel[] = Object.freeze([
  { level: "incomplete", name: "Incomplete", description: "No submission or unusable", color: "#95a5a6", multiplier: 0, overallComment: "" },
  { level: "unacceptable", name: "Unacceptable", description: "Below minimum standards", color: "#e74c3c", multiplier: 0.3, overallComment: "" },
  { level: "developing", name: "Developing", description: "Approaching standards", color: "#f39c12", multiplier: 0.55, overallComment: "" },
  { level: "acceptable", name: "Acceptable", description: "Meets minimum standards", color: "#27ae60", multiplier: 0.7, overallComment: "" },
  { level: "emerging", name: "Emerging", description: "Above standard expectations", color: "#2980b9", multiplier: 0.82, overallComment: "" },
  { level: "accomplished", name: "Accomplished", description: "Strong professional quality", color: "#16a085", multiplier: 0.92, overallComment: "" },
  { level: "exceptional", name: "Exceptional", description: "Outstanding professional quality", color: "#8e44ad", multiplier: 1, overallComment: "" },
].map((level) => Object.freeze(level)));
