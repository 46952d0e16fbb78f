// The page of each page id. The pages themselves come with their own
// subsystems; until one is handed in, its id shows an empty page body.

import { lazy, Suspense, useState, type ComponentType } from "react";

import { findTool, type PageId } from "../foundation/tools/toolRegistry";
import { PageFailure } from "./PageFailure";

export interface PageProps {
  /** For Help: the page it was opened from. */
  fromTab?: PageId | null;
}

export type PageComponents = Partial<Record<PageId, ComponentType<PageProps>>>;

/**
 * A page whose module is loaded when it is first shown, or earlier by
 * `preload`; after its module failed to load, `retry` lets the next showing
 * load it again.
 */
export type LazyPage = ComponentType<PageProps> & { preload: () => Promise<unknown>; retry: () => void };

/**
 * A page loaded on demand: its module (and what only it uses) stays out of the
 * start. Once loaded it renders at once, so a page loaded before the first
 * render never shows its empty body.
 */
export function lazyPage(load: () => Promise<ComponentType<PageProps>>): LazyPage {
  let loaded: ComponentType<PageProps> | undefined;
  let loading: Promise<ComponentType<PageProps>> | undefined;
  let failed = false;
  const preload = (): Promise<ComponentType<PageProps>> =>
    (loading ??= load().then(
      (component) => (loaded = component),
      (error: unknown) => {
        loading = undefined; // a later preload tries again
        failed = true;
        throw error;
      },
    ));
  const deferred = () => lazy(() => preload().then((component) => ({ default: component })));
  let Deferred = deferred();
  // A lazy component keeps its failure: a new one loads again.
  const retry = (): void => {
    if (!failed) return;
    failed = false;
    Deferred = deferred();
  };
  function Page(props: PageProps) {
    // Chosen once, so the page is not mounted afresh when its module arrives.
    const [Shown] = useState<ComponentType<PageProps>>(() => loaded ?? Deferred);
    return <Shown {...props} />;
  }
  return Object.assign(Page, { preload, retry });
}

/** Loads the module of a lazy page before it is shown; a failure shows when the page does. */
export function preloadPage(pages: PageComponents, id: PageId): Promise<void> {
  const page = pages[id];
  if (page === undefined || !("preload" in page) || typeof page.preload !== "function") return Promise.resolve();
  return (page as LazyPage).preload().then(
    () => undefined,
    () => undefined,
  );
}

/** The body of a page that is not built into this program yet. */
export function EmptyPage({ id }: { id: PageId }) {
  return <section className="qz-page" data-page={id} aria-label={findTool(id)?.name ?? id} />;
}

export function PageView({ id, pages, fromTab }: { id: PageId; pages: PageComponents; fromTab: PageId | null }) {
  const Page = pages[id];
  if (Page === undefined) return <EmptyPage id={id} />;
  return (
    <PageFailure id={id} onRetry={() => (Page as Partial<LazyPage>).retry?.()}>
      <Suspense fallback={<EmptyPage id={id} />}>{id === "help" ? <Page fromTab={fromTab} /> : <Page />}</Suspense>
    </PageFailure>
  );
}
