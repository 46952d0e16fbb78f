import { ChevronsUpDown, Timer } from "lucide-react";
import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, type RefObject } from "react";
import { createPortal } from "react-dom";

import { editSessionDetails, switchSessionTimer } from "../../foundation/assessment/sessionDetails";
import { useAssessment, useAssessmentStore } from "../../foundation/assessment/useAssessment";
import { documentNameFromPath } from "../../foundation/session/documentNames";
import { padVersion, sessionCode, type SessionMetadata } from "../../foundation/session/sessionCode";
import { useShellServices } from "./shellServices";
import { placeSessionPopover, SESSION_LETTERS, sessionNumberFromText, type PanelPlacement } from "./shellText";
import { usePopoverDismiss } from "./usePopoverDismiss";

function usePlacementBelow(open: boolean, anchor: RefObject<HTMLElement | null>, collapsed: boolean): PanelPlacement | null {
  const [placement, setPlacement] = useState<PanelPlacement | null>(null);
  useLayoutEffect(() => {
    if (!open) return;
    const place = (): void => {
      const rect = anchor.current?.getBoundingClientRect();
      if (rect === undefined) return;
      setPlacement(placeSessionPopover(rect, window.innerWidth, window.innerHeight));
    };
    place();
    window.addEventListener("resize", place);
    document.addEventListener("scroll", place, { capture: true });
    return () => {
      window.removeEventListener("resize", place);
      document.removeEventListener("scroll", place, { capture: true });
    };
  }, [open, anchor, collapsed]);
  return open ? placement : null;
}

interface SessionPanelProps {
  placement: PanelPlacement;
  panelRef: RefObject<HTMLDivElement | null>;
}

function SessionPanel({ placement, panelRef }: SessionPanelProps) {
  const { sessionMetadata, sessionExpirationEnabled } = useAssessment();
  const store = useAssessmentStore();
  const nameField = useRef<HTMLInputElement>(null);
  const ids = useId();
  // The field keeps what is typed until it is left, so that clearing it to
  // type another number does not put a 1 in the way; the session has the
  // number at once.
  const [numberDraft, setNumberDraft] = useState<string | null>(null);
  const update = (changes: Partial<SessionMetadata>): void => store.updateWork((work) => editSessionDetails(work, changes));

  useEffect(() => {
    nameField.current?.focus();
  }, []);

  return (
    <div
      ref={panelRef}
      role="dialog"
      aria-label="Grading session"
      className="qz-popover qz-session-popover"
      style={{ position: "fixed", top: placement.top, left: placement.left, width: placement.width, maxHeight: placement.maxHeight }}
    >
      <div className="qz-popover-title">Grading session</div>
      <div className="qz-session-fields">
        <label className="qz-session-field" htmlFor={`${ids}-letter`}>
          Letter
          <select
            id={`${ids}-letter`}
            className="qz-input"
            value={sessionMetadata.assignmentLetter}
            onChange={(event) => update({ assignmentLetter: event.target.value })}
          >
            {SESSION_LETTERS.map((letter) => (
              <option key={letter} value={letter}>
                {letter}
              </option>
            ))}
          </select>
        </label>
        <label className="qz-session-field" htmlFor={`${ids}-number`}>
          Number
          <input
            id={`${ids}-number`}
            className="qz-input"
            type="number"
            min={1}
            value={numberDraft ?? sessionMetadata.assignmentNumber}
            onChange={(event) => {
              setNumberDraft(event.target.value);
              update({ assignmentNumber: sessionNumberFromText(event.target.value) });
            }}
            onBlur={() => setNumberDraft(null)}
          />
        </label>
        <label className="qz-session-field" htmlFor={`${ids}-version`}>
          Version
          <input
            id={`${ids}-version`}
            className="qz-input"
            type="text"
            maxLength={3}
            value={sessionMetadata.version}
            onChange={(event) => update({ version: event.target.value })}
            onBlur={(event) => update({ version: padVersion(event.target.value) })}
          />
        </label>
      </div>
      <label className="qz-session-field" htmlFor={`${ids}-name`}>
        Session name
        <input
          id={`${ids}-name`}
          ref={nameField}
          className="qz-input"
          type="text"
          placeholder="e.g. Biped Jump"
          value={sessionMetadata.sessionName}
          onChange={(event) => update({ sessionName: event.target.value })}
        />
      </label>
      <p className="qz-popover-note">
        Exports are named {"\u201c"}
        {sessionCode(sessionMetadata)}
        {"\u201d"}. The version goes up by one after each export.
      </p>
      <div className="qz-popover-divider" />
      <div className="qz-switch-row">
        <Timer size={16} aria-hidden="true" />
        <div className="qz-switch-row-text">
          Session timer
          <small>Clears all work after one hour</small>
        </div>
        <button
          type="button"
          role="switch"
          aria-checked={sessionExpirationEnabled}
          aria-label="Session timer"
          className={sessionExpirationEnabled ? "qz-switch is-on" : "qz-switch"}
          onClick={() => store.updateWork((work) => switchSessionTimer(work, !sessionExpirationEnabled))}
        >
          <span className="qz-switch-thumb" />
        </button>
      </div>
    </div>
  );
}

/** The session's short code and details; a click opens the panel that edits them. */
export function SessionCard({ collapsed }: { collapsed: boolean }) {
  const { sessionMetadata, sessionExpirationEnabled } = useAssessment();
  const { document: controller } = useShellServices();
  const [open, setOpen] = useState(false);
  const wrapper = useRef<HTMLDivElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  usePopoverDismiss(open, wrapper, panel, close);
  const placement = usePlacementBelow(open, wrapper, collapsed);

  const path = controller?.path ?? null;
  const name = controller?.name ?? documentNameFromPath(path);
  const meta = `v${padVersion(sessionMetadata.version)} \u00b7 ${name}${controller?.dirty === true ? " *" : ""}${
    sessionExpirationEnabled ? " \u00b7 timer on" : ""
  }`;
  const tooltip = [sessionCode(sessionMetadata), path ?? "Not saved to a file yet", "Click to edit the session name and version"].join("\n");

  return (
    <div className="qz-session" ref={wrapper}>
      <button
        type="button"
        className={open ? "qz-session-card is-open" : "qz-session-card"}
        aria-expanded={open}
        aria-haspopup="dialog"
        title={tooltip}
        onClick={() => setOpen((was) => !was)}
      >
        <span className="qz-session-code">
          {sessionMetadata.assignmentLetter}
          {sessionMetadata.assignmentNumber}
        </span>
        {!collapsed && (
          <>
            <span className="qz-session-text">
              <span className="qz-session-name">{sessionMetadata.sessionName === "" ? "Untitled session" : sessionMetadata.sessionName}</span>
              <span className="qz-session-meta">{meta}</span>
            </span>
            <ChevronsUpDown size={14} className="qz-session-chevron" aria-hidden="true" />
          </>
        )}
      </button>
      {placement !== null && createPortal(<SessionPanel placement={placement} panelRef={panel} />, document.body)}
    </div>
  );
}
