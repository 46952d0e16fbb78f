// Logo Settings ("logo-settings"): the one school logo that every report and
// export prints at the top right of its header. Choose, check, preview in
// sample reports, remove.

import "./logoSettings.css";

import { CircleCheck, Download, ImagePlus, Trash2, TriangleAlert } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type DragEvent } from "react";

import { useAssessment } from "../foundation/assessment/useAssessment";
import { toErrorText } from "../foundation/bridge/errorText";
import { confirmDialog } from "../foundation/bridge/messages";
import { ActionButton, PageActions } from "../foundation/controls";
import { saveExport } from "../foundation/downloads/downloadBridge";
import { checkLogoFile, formatFileSize, imageFormatLabel, LOGO_ACCEPT_TYPES, logoPrintHints, REPORT_EXPORTS } from "../foundation/logo/logoFiles";
import { isValidTab } from "../foundation/tools/toolRegistry";
import { getSchoolLogoInfo, removeSchoolLogo, setSchoolLogo, subscribeLogo } from "../foundation/logo/logoStore";
import { measureImage, readFileAsDataUrl, type ImageSize } from "./imageFiles";
import { LOGO_SAMPLES, sampleFileName, sampleReportDetails, sampleReportHtml, type LogoSampleKind } from "./logoSample";
import { SamplePaper } from "./SamplePaper";

interface Message {
  tone: "good" | "warn";
  text: string;
}

const SAVED_TAIL = ". It now prints on every report and export.";

/** The stored logo, read again on every change, with its measured size. */
function useLogo() {
  const [info, setInfo] = useState(getSchoolLogoInfo);
  useEffect(() => subscribeLogo(() => setInfo(getSchoolLogoInfo())), []);
  const [measured, setMeasured] = useState<{ logo: string; size: ImageSize | null } | null>(null);
  useEffect(() => {
    const logo = info.logo;
    if (logo === null) return;
    let current = true;
    void measureImage(logo).then((size) => {
      // A measurement of a logo that has changed since is dropped.
      if (current) setMeasured({ logo, size });
    });
    return () => {
      current = false;
    };
  }, [info.logo]);
  const size = measured !== null && measured.logo === info.logo ? measured.size : null;
  return { info, size };
}

export function LogoSettingsPage() {
  const { classList, sharedRubric, setActiveTab } = useAssessment();
  const { info, size } = useLogo();
  const [kind, setKind] = useState<LogoSampleKind>("student");
  const [message, setMessage] = useState<Message | null>(null);
  const [dragOver, setDragOver] = useState(false);
  const pickerRef = useRef<HTMLInputElement>(null);

  const details = useMemo(() => sampleReportDetails(classList, sharedRubric), [classList, sharedRubric]);
  // Made again when the logo changes: the headers read the stored logo.
  const html = useMemo(() => sampleReportHtml(kind, details), [kind, details, info.logo]); // eslint-disable-line react-hooks/exhaustive-deps
  const sessionCourse = typeof classList?.courseMetadata?.courseCode === "string" && classList.courseMetadata.courseCode !== "";

  const format = imageFormatLabel(info.logo, info.name);
  const facts = [format, size !== null ? `${size.width} \u00d7 ${size.height} px` : null, info.size > 0 ? formatFileSize(info.size) : null].filter(Boolean).join(" \u00b7 ");
  const warnings = size === null ? [] : logoPrintHints({ width: size.width, height: size.height, format }).filter((hint) => hint.tone === "warn");

  const choose = (): void => pickerRef.current?.click();

  const takeFile = async (file: File | undefined): Promise<void> => {
    const problem = checkLogoFile(file ?? null);
    if (problem !== null || file === undefined) {
      setMessage({ tone: "warn", text: problem ?? "No file was chosen." });
      return;
    }
    try {
      const data = await readFileAsDataUrl(file);
      if ((await measureImage(data)) === null) {
        setMessage({ tone: "warn", text: `${file.name} could not be opened as an image.` });
        return;
      }
      const replaced = getSchoolLogoInfo().exists;
      setSchoolLogo({ data, name: file.name, size: file.size });
      setMessage({ tone: "good", text: `${replaced ? "Logo replaced" : "Logo saved"}${SAVED_TAIL}` });
    } catch (error) {
      setMessage({ tone: "warn", text: `The logo could not be saved: ${toErrorText(error)}` });
    }
  };

  const remove = async (): Promise<void> => {
    const confirmed = await confirmDialog("Remove the school logo? Reports and exports will print without a logo until you choose another.", { okLabel: "Remove" });
    if (!confirmed) return;
    removeSchoolLogo();
    setMessage({ tone: "good", text: "Logo removed. Reports now print without a logo." });
  };

  const downloadSample = (): void => {
    void saveExport(new Blob([sampleReportHtml(kind, details)], { type: "text/html" }), sampleFileName(kind));
  };

  const onDragOver = (event: DragEvent<HTMLElement>): void => {
    event.preventDefault();
    event.dataTransfer.dropEffect = "copy";
    setDragOver(true);
  };
  const onDragLeave = (event: DragEvent<HTMLElement>): void => {
    if (event.relatedTarget instanceof Node && event.currentTarget.contains(event.relatedTarget)) return;
    setDragOver(false);
  };
  const onDrop = (event: DragEvent<HTMLElement>): void => {
    event.preventDefault();
    setDragOver(false);
    void takeFile(event.dataTransfer.files[0]);
  };

  const cardClass = ["qz-logo-current", info.exists ? "is-set" : "is-empty", dragOver && "is-drag-over"].filter(Boolean).join(" ");

  return (
    <section className="qz-logo-page" data-page="logo-settings">
      <PageActions>
        <ActionButton icon={Download} title="Save the sample report below as an HTML file" onClick={downloadSample}>
          Download sample
        </ActionButton>
        <ActionButton icon={ImagePlus} primary onClick={choose}>
          {info.exists ? "Replace logo\u2026" : "Choose logo\u2026"}
        </ActionButton>
      </PageActions>
      <input
        ref={pickerRef}
        type="file"
        accept={LOGO_ACCEPT_TYPES}
        hidden
        data-testid="logo-file"
        onChange={(event) => {
          const file = event.target.files?.[0];
          // Emptied, so the same file can be chosen again.
          event.target.value = "";
          void takeFile(file);
        }}
      />

      <section className={cardClass} aria-labelledby="qz-logo-current-title" onDragOver={onDragOver} onDragLeave={onDragLeave} onDrop={onDrop}>
        <h2 id="qz-logo-current-title" className="qz-logo-small-heading">
          Current logo
        </h2>
        <div className="qz-logo-current-row">
          <div className="qz-logo-thumb">{info.logo !== null ? <img src={info.logo} alt="Current school logo" /> : <ImagePlus size={28} aria-hidden="true" />}</div>
          <div className="qz-logo-current-text">
            {info.exists ? (
              <>
                <div className="qz-logo-name" title={info.name}>
                  {info.name}
                </div>
                <div className="qz-logo-facts">{facts}</div>
                <div className="qz-logo-line">
                  <CircleCheck size={15} aria-hidden="true" />
                  Printed at the top right of every report and export. Saved on this computer.
                </div>
                {warnings.map((hint) => (
                  <div key={hint.text} className="qz-logo-line is-warn">
                    <TriangleAlert size={15} aria-hidden="true" />
                    {hint.text}
                  </div>
                ))}
              </>
            ) : (
              <>
                <div className="qz-logo-name">No logo set</div>
                <div className="qz-logo-facts">Reports and exports print without a logo.</div>
                <div className="qz-logo-hint">
                  Drop an image on this card, or click Browse&#8230;. PNG with a transparent background works best; JPG, SVG, GIF and WebP up to 5 MB also work.
                </div>
              </>
            )}
          </div>
          <div className="qz-logo-current-action">
            {info.exists ? (
              <ActionButton icon={Trash2} danger onClick={() => void remove()}>
                Remove
              </ActionButton>
            ) : (
              <ActionButton onClick={choose}>Browse&#8230;</ActionButton>
            )}
          </div>
        </div>
        {dragOver && <div className="qz-logo-drop-label">Drop to use this image as your logo</div>}
      </section>

      {message !== null && (
        <div className={`qz-logo-message is-${message.tone}`} role="status">
          {message.tone === "good" ? <CircleCheck size={16} aria-hidden="true" /> : <TriangleAlert size={16} aria-hidden="true" />}
          <span>{message.text}</span>
          <button type="button" className="qz-link-btn" onClick={() => setMessage(null)}>
            Dismiss
          </button>
        </div>
      )}

      <div className="qz-logo-columns">
        <section className="qz-logo-preview" aria-labelledby="qz-logo-preview-title">
          <h2 id="qz-logo-preview-title" className="qz-logo-heading">
            How it prints
          </h2>
          <p className="qz-logo-note">
            A sample page with {info.exists ? "your logo" : "no logo (choose one to see it here)"}.
            {sessionCourse ? " Course details are from the open session." : " Course and student details are examples."}
          </p>
          <div className="qz-tabs qz-logo-tabs" role="tablist" aria-label="Sample">
            {LOGO_SAMPLES.map((sample) => (
              <button
                key={sample.id}
                type="button"
                role="tab"
                aria-selected={sample.id === kind}
                className={sample.id === kind ? "qz-tab is-active" : "qz-tab"}
                onClick={() => setKind(sample.id)}
              >
                {sample.label}
              </button>
            ))}
          </div>
          <SamplePaper html={html} />
        </section>
        <aside className="qz-logo-side">
          <section aria-labelledby="qz-logo-where-title">
            <h2 id="qz-logo-where-title" className="qz-logo-heading">
              Where it appears
            </h2>
            <p className="qz-logo-note">{info.exists ? "Added automatically to these exports." : "Once set, it is added to these exports."}</p>
            <ul className="qz-logo-exports">
              {REPORT_EXPORTS.map((entry) => (
                <li key={entry.tabId}>
                  <span className={info.exists ? "qz-logo-dot is-on" : "qz-logo-dot"} aria-hidden="true" />
                  <span className="qz-logo-export-text">
                    <strong>{entry.page}</strong>
                    <span>{entry.exports}</span>
                  </span>
                  <button type="button" className="qz-link-btn" aria-label={`Open ${entry.page}`} onClick={() => {
                      if (isValidTab(entry.tabId)) setActiveTab(entry.tabId);
                    }}>
                    Open
                  </button>
                </li>
              ))}
            </ul>
          </section>
          <section aria-labelledby="qz-logo-tips-title">
            <h2 id="qz-logo-tips-title" className="qz-logo-heading">
              For a sharp logo
            </h2>
            <ul className="qz-logo-tips">
              <li>Use a wide (landscape) version: it prints up to 300 px wide and 80 px tall.</li>
              <li>At least 400 px wide keeps it sharp on paper and PDF.</li>
              <li>PNG or SVG with a transparent background blends with the page.</li>
              <li>One logo is used for every session and project on this computer.</li>
            </ul>
          </section>
        </aside>
      </div>
    </section>
  );
}
