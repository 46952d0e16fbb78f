import { Component, type ErrorInfo, type ReactNode } from "react";

import { findTool, type PageId } from "../foundation/tools/toolRegistry";

export const PAGE_FAILED_TITLE = "This page stopped working";
export const PAGE_FAILED_HINT = "Your session is kept. Try the page again, or go on in another page.";
export const PAGE_FAILED_RETRY = "Try again";

interface PageFailureProps {
  id: PageId;
  /** Called before the page is tried again. */
  onRetry?: () => void;
  children: ReactNode;
}

interface PageFailureState {
  error: Error | null;
}

/**
 * Holds a fault of one page (in its rendering or in loading its module) to
 * that page: the sidebar, the menus and the other pages go on, and the page
 * can be tried again.
 */
export class PageFailure extends Component<PageFailureProps, PageFailureState> {
  override state: PageFailureState = { error: null };

  static getDerivedStateFromError(error: unknown): PageFailureState {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }

  private readonly retry = (): void => {
    this.props.onRetry?.();
    this.setState({ error: null });
  };

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error(`The page "${this.props.id}" stopped:`, error, info.componentStack);
  }

  override render(): ReactNode {
    const { error } = this.state;
    if (error === null) return this.props.children;
    const { id } = this.props;
    return (
      <section className="qz-page qz-page-failed" data-page={id} aria-label={findTool(id)?.name ?? id} role="alert">
        <h2>{PAGE_FAILED_TITLE}</h2>
        <p className="qz-page-failed-reason">{error.message}</p>
        <p>{PAGE_FAILED_HINT}</p>
        <button type="button" className="qz-btn" onClick={this.retry}>
          {PAGE_FAILED_RETRY}
        </button>
      </section>
    );
  }
}
