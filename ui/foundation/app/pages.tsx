// The page of each page id. The pages themselves come with their own
// subsystems; until one is handed in, its id shows an empty page body.

import type { ComponentType } from "react";

import { findTool, type PageId } from "../tools/toolRegistry";

export interface PageProps {
  /** For Help: the page it was opened from. */
  fromTab?: PageId | null;
}

export type PageComponents = Partial<Record<PageId, ComponentType<PageProps>>>;

/** The body of a page that is not built into this program yet. */
export function EmptyPage({ id }: { id: PageId }) {
  return <section className="qz-page" data-page={id} aria-label={findTool(id)?.name ?? id} />;
}

export function PageView({ id, pages, fromTab }: { id: PageId; pages: PageComponents; fromTab: PageId | null }) {
  const Page = pages[id];
  if (Page === undefined) return <EmptyPage id={id} />;
  return id === "help" ? <Page fromTab={fromTab} /> : <Page />;
}
