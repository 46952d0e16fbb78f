// The rubric model: its shape and defaults, the normalisers, the scoring
// modes, the operations on criteria and groups, comment lists and overall levels.

export * from "./rubricModel";
export * from "./normalize";
export * from "./scoring";
export * from "./criteria";
export * from "./comments";
export * from "./overallLevels";
export * from "./exportNames";
