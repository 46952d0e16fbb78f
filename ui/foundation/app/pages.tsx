// The page of each page id. The pages themselves come with their own
// subsystems; until one is handed in, its id shows an empty page body.

import type { ComponentType } from "react";

import { findTool, HIDDEN_TOOL_IDS, HOME_TOOL, TOOLS } from "../tools/toolRegistry";

export interface PageProps {
  /** For Help: the page it was opened from. */
  fromTab?: string | null;
}

export type PageComponents = Partial<Record<string, ComponentType<PageProps>>>;

export const PAGE_IDS: readonly string[] = Object.freeze([HOME_TOOL.id, ...TOOLS.map((tool) => tool.id), ...HIDDEN_TOOL_IDS]);

/** The body of a page that is not built into this program yet. */
export function EmptyPage({ id }: { id: string }) {
  return <section className="qz-page" data-page={id} aria-label={findTool(id)?.name ?? id} />;
}

export function PageView({ id, pages, fromTab }: { id: string; pages: PageComponents; fromTab: string | null }) {
  const Page = pages[id];
  if (Page === undefined) return <EmptyPage id={id} />;
  return id === "help" ? <Page fromTab={fromTab} /> : <Page />;
}
