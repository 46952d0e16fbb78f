// A page's commands, shown in the page bar of the shell.

import { useLayoutEffect, useState, type ReactNode } from "react";
import { createPortal } from "react-dom";

export const PAGE_ACTIONS_SLOT_ID = "qz-page-actions";

export interface PageActionsProps {
  children?: ReactNode;
  /** False renders nothing: pages that stay mounted while hidden pass whether they are shown. */
  active?: boolean | undefined;
}

export function PageActions({ children, active = true }: PageActionsProps) {
  if (!active) return null;
  return <PageActionsSlot>{children}</PageActionsSlot>;
}

function PageActionsSlot({ children }: { children?: ReactNode }) {
  // Looked up after the first commit: on the first render of the whole window
  // the page bar's element does not exist yet.
  const [slot, setSlot] = useState<HTMLElement | null | undefined>(undefined);
  useLayoutEffect(() => {
    // eslint-disable-next-line react-hooks/set-state-in-effect -- the slot is only in the document once committed
    setSlot(document.getElementById(PAGE_ACTIONS_SLOT_ID));
  }, []);
  if (slot === undefined) return null;
  if (slot === null) return <div className="qz-actions qz-actions-inline">{children}</div>;
  return createPortal(<div className="qz-actions">{children}</div>, slot);
}
