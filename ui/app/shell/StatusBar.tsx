import { Check, CircleAlert, LoaderCircle } from "lucide-react";
import { useEffect, useState } from "react";

import { useAssessment } from "../../foundation/assessment/useAssessment";
import { zoomFactor } from "../../foundation/bridge/commands";
import { useWorkUnderWay } from "../../foundation/controls/workUnderWay";
import { listenHostEvent } from "../../foundation/bridge/invoke";
import { DATA_FOLDER_LABEL } from "../../foundation/persistence/dataFolder";
import { subscribeWorkspaceStatus, type WorkspaceStatus } from "../../foundation/session/workspace";
import { documentNameFromPath } from "../../foundation/session/documentNames";
import { AutosaveControl } from "./AutosaveControl";
import { useShellServices } from "./shellServices";
import { capitalised, studentProgressText, workspaceSavedText, zoomFactorFromPayload, zoomPercentText } from "./shellText";

/** The relative "Saved …" text advances this often. */
export const SAVED_TEXT_REFRESH_MS = 10_000;

function useWorkspaceStatus(): WorkspaceStatus {
  const [status, setStatus] = useState<WorkspaceStatus>({ state: "idle", at: null, error: null });
  useEffect(() => subscribeWorkspaceStatus(setStatus), []);
  return status;
}

function useClock(intervalMs: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), intervalMs);
    return () => clearInterval(timer);
  }, [intervalMs]);
  return now;
}

export function WorkspaceStatusItem() {
  const status = useWorkspaceStatus();
  const now = useClock(SAVED_TEXT_REFRESH_MS);
  if (status.state === "saving") {
    return (
      <span className="qz-status-item">
        <LoaderCircle size={13} className="qz-spin" aria-hidden="true" /> Saving{"\u2026"}
      </span>
    );
  }
  if (status.state === "error") {
    return (
      <span className="qz-status-item is-error" title={status.error ?? ""}>
        <CircleAlert size={13} aria-hidden="true" /> Not saved {"\u2014"} check {DATA_FOLDER_LABEL}
      </span>
    );
  }
  return (
    <span className="qz-status-item" title={`Work is saved automatically in ${DATA_FOLDER_LABEL}`}>
      <Check size={13} className="qz-ok" aria-hidden="true" />
      {workspaceSavedText(status.at, now)}
    </span>
  );
}

/** The busy sign while an export, a report or a print the user started is being made. */
export function WorkItem() {
  const working = useWorkUnderWay();
  if (!working) return null;
  return (
    <>
      <span className="qz-status-divider" />
      <span className="qz-status-item qz-status-working">
        <LoaderCircle size={13} className="qz-spin" aria-hidden="true" /> Working{"\u2026"}
      </span>
    </>
  );
}

/** The window's zoom as the page starts (a page loaded again finds it zoomed), then as the host reports each change. */
function useHostZoom(): number {
  const [zoom, setZoom] = useState(1);
  useEffect(() => {
    let stop: (() => void) | null = null;
    let unmounted = false;
    let reported = false;
    zoomFactor().then(
      (factor) => {
        if (!unmounted && !reported) setZoom(zoomFactorFromPayload(factor));
      },
      () => {},
    );
    void listenHostEvent("zoom-changed", ({ payload }) => {
      reported = true;
      setZoom(zoomFactorFromPayload(payload));
    }).then((unlisten) => {
      // The listener may be registered only after the bar is gone.
      if (unmounted) unlisten();
      else stop = unlisten;
    });
    return () => {
      unmounted = true;
      stop?.();
    };
  }, []);
  return zoom;
}

function DocumentItem() {
  const { document: controller } = useShellServices();
  const path = controller?.path ?? null;
  const name = controller?.name ?? documentNameFromPath(path);
  return (
    <span className="qz-status-item qz-status-document" title={path ?? "Not saved to a file yet (File > Save)"}>
      {name}
      {controller?.dirty === true ? " \u2014 unsaved changes" : ""}
    </span>
  );
}

function StudentsItem() {
  const { registry } = useShellServices();
  const { classList, gradingSession } = useAssessment();
  const text = studentProgressText({
    studentCount: Array.isArray(classList?.students) ? classList.students.length : 0,
    gradingActive: gradingSession.active,
    currentStudentIndex: gradingSession.currentStudentIndex,
    percentage: registry.gradingProgressSummary(classList).percentage,
  });
  if (text === null) return null;
  return (
    <>
      <span className="qz-status-divider" />
      <span className="qz-status-item">{text}</span>
    </>
  );
}

function ProgramPolicyItem() {
  const { classList } = useAssessment();
  const programType = classList?.courseMetadata?.programType;
  if (typeof programType !== "string" || programType === "") return null;
  return <span className="qz-status-item">{capitalised(programType)} policy</span>;
}

/** The bar along the bottom of the window. */
export function StatusBar() {
  const zoom = useHostZoom();
  return (
    <footer className="qz-statusbar" role="status" aria-live="polite" data-tour="statusbar">
      <WorkspaceStatusItem />
      <span className="qz-status-divider" />
      <DocumentItem />
      <span className="qz-status-divider" />
      <AutosaveControl />
      <StudentsItem />
      <WorkItem />
      <span className="qz-status-spacer" />
      <ProgramPolicyItem />
      <span className="qz-status-item qz-status-zoom" title="Zoom (Ctrl + mouse wheel, Ctrl+= / Ctrl+-, Ctrl+0 to reset)">
        {zoomPercentText(zoom)}
      </span>
    </footer>
  );
}
