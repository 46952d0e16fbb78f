import { CircleAlert, History, LoaderCircle } from "lucide-react";
import { useCallback, useEffect, useId, useLayoutEffect, useRef, useState, useSyncExternalStore, type RefObject } from "react";
import { createPortal } from "react-dom";

import { useAssessment } from "../../foundation/assessment/useAssessment";
import { DATA_FOLDER_LABEL } from "../../foundation/persistence/dataFolder";
import { documentNameFromPath, nextVersionNumber, versionedName } from "../../foundation/session/documentNames";
import type { AutosaveSettings, AutosaveStatus } from "../../foundation/document";
import { useShellServices } from "./shellServices";
import {
  AUTOSAVE_PANEL_WIDTH,
  autosaveBadge,
  autosaveMinuteOptions,
  clockTime,
  placeAutosavePopover,
  type AutosaveBadgeTone,
} from "./shellText";
import { usePopoverDismiss } from "./usePopoverDismiss";

/** The window event by which the menu's File > Autosave… opens the panel. */
export const OPEN_AUTOSAVE_EVENT = "scoreharbour:open-autosave";

function BadgeIcon({ tone }: { tone: AutosaveBadgeTone }) {
  if (tone === "busy") return <LoaderCircle size={13} className="qz-spin" aria-hidden="true" />;
  if (tone === "error") return <CircleAlert size={13} aria-hidden="true" />;
  return <History size={13} className={tone === "on" ? "qz-ok" : undefined} aria-hidden="true" />;
}

function useAbovePlacement(open: boolean, anchor: RefObject<HTMLElement | null>): { left: number; bottom: number } | null {
  const [placement, setPlacement] = useState<{ left: number; bottom: number } | null>(null);
  useLayoutEffect(() => {
    if (!open) return;
    const place = (): void => {
      const rect = anchor.current?.getBoundingClientRect();
      if (rect !== undefined) setPlacement(placeAutosavePopover(rect, window.innerWidth, window.innerHeight));
    };
    place();
    window.addEventListener("resize", place);
    return () => window.removeEventListener("resize", place);
  }, [open, anchor]);
  return open ? placement : null;
}

interface AutosavePanelProps {
  settings: AutosaveSettings;
  status: AutosaveStatus;
  path: string | null;
  placement: { left: number; bottom: number };
  panelRef: RefObject<HTMLDivElement | null>;
}

function AutosavePanel({ settings, status, path, placement, panelRef }: AutosavePanelProps) {
  const { autosave } = useShellServices();
  const { sessionMetadata } = useAssessment();
  const ids = useId();
  const hasFile = path !== null;
  const name = documentNameFromPath(path);
  const nextName = versionedName(name, nextVersionNumber(name, sessionMetadata.version));
  const versionLine = `${hasFile ? `Next: \u201c${nextName}\u201d, beside the file.` : "v002, v003\u2026 beside the file."} Earlier versions are kept.`;
  const lastTime = status.at === null ? "" : ` Last autosave ${clockTime(status.at)}.`;
  const note =
    status.state === "error"
      ? `Last autosave failed: ${status.error ?? ""}`
      : hasFile
        ? `Only saves when there are unsaved changes. Your work is also kept in ${DATA_FOLDER_LABEL} all the time.${lastTime}`
        : `A new session has no file yet. Autosave starts once you save it (File \u25b8 Save, or Save new version on Home).${lastTime}`;

  return (
    <div
      ref={panelRef}
      role="dialog"
      aria-label="Autosave"
      className="qz-popover qz-autosave-popover"
      style={{ position: "fixed", left: placement.left, bottom: placement.bottom, width: AUTOSAVE_PANEL_WIDTH }}
    >
      <div className="qz-switch-row">
        <History size={16} aria-hidden="true" />
        <div className="qz-switch-row-text">
          Autosave the session file
          <small>{hasFile ? name : "Not saved to a file yet"}</small>
        </div>
        <button
          type="button"
          role="switch"
          aria-checked={settings.enabled}
          aria-label="Autosave"
          className={settings.enabled ? "qz-switch is-on" : "qz-switch"}
          onClick={() => autosave.setAutosaveSettings({ enabled: !settings.enabled })}
        >
          <span className="qz-switch-thumb" />
        </button>
      </div>
      <fieldset className="qz-autosave-options" disabled={!settings.enabled}>
        <label className="qz-autosave-interval" htmlFor={`${ids}-minutes`}>
          Save
          <select
            id={`${ids}-minutes`}
            className="qz-input"
            value={settings.minutes}
            onChange={(event) => autosave.setAutosaveSettings({ minutes: Number(event.target.value) })}
          >
            {autosaveMinuteOptions(autosave.AUTOSAVE_MINUTE_CHOICES, settings.minutes).map((minutes) => (
              <option key={minutes} value={minutes}>
                {autosave.autosaveIntervalLabel(minutes)}
              </option>
            ))}
          </select>
        </label>
        <div className="qz-autosave-modes" role="radiogroup" aria-label="Each autosave">
          <label className="qz-autosave-mode">
            <input
              type="radio"
              name="qz-autosave-mode"
              checked={settings.mode === "overwrite"}
              onChange={() => autosave.setAutosaveSettings({ mode: "overwrite" })}
            />
            <span>
              Save over the file
              <small>Like pressing Ctrl+S.</small>
            </span>
          </label>
          <label className="qz-autosave-mode">
            <input
              type="radio"
              name="qz-autosave-mode"
              checked={settings.mode === "version"}
              onChange={() => autosave.setAutosaveSettings({ mode: "version" })}
            />
            <span>
              Save a new version
              <small>{versionLine}</small>
            </span>
          </label>
        </div>
      </fieldset>
      <p className="qz-popover-note">{note}</p>
    </div>
  );
}

/** The status-bar item of the document autosave, with the panel that sets it. */
export function AutosaveControl() {
  const { autosave, document: controller } = useShellServices();
  const settings = useSyncExternalStore(autosave.subscribeAutosave, autosave.getAutosaveSettings);
  const status = useSyncExternalStore(autosave.subscribeAutosave, autosave.getAutosaveStatus);
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const panel = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  usePopoverDismiss(open, button, panel, close);
  const placement = useAbovePlacement(open, button);

  useEffect(() => {
    const openPanel = (): void => setOpen(true);
    window.addEventListener(OPEN_AUTOSAVE_EVENT, openPanel);
    return () => window.removeEventListener(OPEN_AUTOSAVE_EVENT, openPanel);
  }, []);

  const path = controller?.path ?? null;
  const badge = autosaveBadge(settings, status, path !== null, autosave.autosaveIntervalLabel);
  const tooltip =
    status.state === "error" ? `${status.error ?? ""}\nClick to change autosave` : "Autosave the session file (File \u25b8 Autosave\u2026)";
  const classes = ["qz-status-item", "qz-status-button", badge.tone === "error" ? "is-error" : "", open ? "is-open" : ""].filter(Boolean).join(" ");

  return (
    <>
      <button
        ref={button}
        type="button"
        className={classes}
        data-tour="autosave"
        aria-expanded={open}
        aria-haspopup="dialog"
        title={tooltip}
        onClick={() => setOpen((was) => !was)}
      >
        <BadgeIcon tone={badge.tone} />
        {badge.text}
      </button>
      {placement !== null &&
        createPortal(<AutosavePanel settings={settings} status={status} path={path} placement={placement} panelRef={panel} />, document.body)}
    </>
  );
}
