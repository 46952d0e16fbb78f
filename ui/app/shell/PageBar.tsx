import { PAGE_ACTIONS_SLOT_ID } from "../../foundation/controls/PageActions";
import { useShellServices } from "./shellServices";

/** The active page's title, and the slot into which the page puts its commands. */
export function PageBar() {
  const { registry, activePage } = useShellServices();
  const title = registry.findTool(activePage)?.name ?? "ScoreHarbour";
  return (
    <header className="qz-pagebar" data-tour="pagebar">
      <h1 className="qz-page-title">{title}</h1>
      <div id={PAGE_ACTIONS_SLOT_ID} className="qz-pagebar-actions" />
    </header>
  );
}
