export * from "./toolRegistry";
export { gradingProgressSummary, type GradingProgressSummary } from "./gradingProgress";
export { sidebarBadges, type SidebarBadge, type SidebarBadgeTone, type SidebarStatus } from "./sidebarStatus";
