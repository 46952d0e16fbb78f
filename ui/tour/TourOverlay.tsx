// The guided tour over the whole window: the part being described stays lit,
// the rest is dimmed, and a card beside it explains it. The page underneath
// cannot be used while the tour runs.

import "./tour.css";

import { ArrowLeft, ArrowRight, Check, X } from "lucide-react";
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from "react";

import { DialogFrame } from "../foundation/controls/DialogFrame";
import { HOME_TOOL, TOOLS } from "../foundation/tools/toolRegistry";
import { PRODUCT_LOGO } from "../foundation/logo/productLogo";
import { findTourTarget, placeTourCard, spotOf, UNMEASURED_CARD, type TourPlacement, type TourRect } from "./tourPlacement";
import { buildTourSteps, type TourStep } from "./tourSteps";

export interface TourOverlayProps {
  onClose: () => void;
  onFinish: () => void;
}

interface Layout {
  target: TourRect | null;
  placement: TourPlacement | null;
}

function cardClass(placement: TourPlacement | null, intro: boolean): string {
  return ["qz-tour-card", placement === null ? "is-centred" : `is-${placement.side}`, intro && "is-intro"].filter(Boolean).join(" ");
}

function StepHead({ step, index, count }: { step: TourStep; index: number; count: number }) {
  const Icon = step.icon;
  return (
    <div className="qz-tour-eyebrow">
      {Icon !== undefined && (
        <span className="qz-tour-badge" {...(step.tone === undefined ? {} : { "data-tone": step.tone })}>
          <Icon size={14} aria-hidden="true" />
        </span>
      )}
      {step.eyebrow !== undefined && <span className="qz-tour-eyebrow-text">{step.eyebrow}</span>}
      <span className="qz-tour-count">
        {index} of {count}
      </span>
    </div>
  );
}

export function TourOverlay({ onClose, onFinish }: TourOverlayProps) {
  const [steps] = useState(() => buildTourSteps(HOME_TOOL, TOOLS));
  const [index, setIndex] = useState(0);
  const [layout, setLayout] = useState<Layout>({ target: null, placement: null });
  const cardRef = useRef<HTMLDivElement>(null);
  const primaryRef = useRef<HTMLButtonElement>(null);

  const step = steps[index] ?? steps[0]!;
  const last = index === steps.length - 1;
  const intro = index === 0 || last;
  const counted = steps.length - 2;

  const next = useCallback(() => {
    if (index >= steps.length - 1) onFinish();
    else setIndex(index + 1);
  }, [index, steps.length, onFinish]);
  const back = useCallback(() => setIndex((at) => Math.max(0, at - 1)), []);

  // Measured after every step's card is drawn, and again on every resize.
  useLayoutEffect(() => {
    const place = (): void => {
      const target = findTourTarget(step.target);
      const card = cardRef.current;
      const measured = card !== null && card.offsetWidth > 0 && card.offsetHeight > 0;
      const width = measured ? card.offsetWidth : UNMEASURED_CARD.width;
      const height = measured ? card.offsetHeight : UNMEASURED_CARD.height;
      setLayout({ target, placement: placeTourCard(target, width, height, window.innerWidth, window.innerHeight) });
    };
    place();
    window.addEventListener("resize", place);
    return () => window.removeEventListener("resize", place);
  }, [step]);

  useEffect(() => {
    primaryRef.current?.focus();
  }, [index]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent): void => {
      if (event.key === "ArrowRight") {
        event.preventDefault();
        next();
      } else if (event.key === "ArrowLeft") {
        event.preventDefault();
        back();
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [next, back]);

  const [logoShown, setLogoShown] = useState(true);
  const { target, placement } = layout;
  const spot = target === null ? null : spotOf(target);
  const cardStyle: CSSProperties & Record<"--qz-tour-arrow", string> = {
    "--qz-tour-arrow": `${Math.round(placement?.arrow ?? 0)}px`,
    ...(placement === null ? {} : { top: placement.top, left: placement.left }),
  };

  return (
    <DialogFrame
      overlayClassName="qz-tour"
      overlayProps={{ role: "presentation" }}
      backdrop={
        spot === null ? (
          <div className="qz-tour-backdrop" />
        ) : (
          <>
            {/* Four plain shades around the lit box: a shadow as large as the window is slow to draw. */}
            <div className="qz-tour-shade" style={{ top: 0, left: 0, right: 0, height: Math.max(0, spot.top) }} />
            <div className="qz-tour-shade" style={{ top: spot.top + spot.height, left: 0, right: 0, bottom: 0 }} />
            <div className="qz-tour-shade" style={{ top: spot.top, height: spot.height, left: 0, width: Math.max(0, spot.left) }} />
            <div className="qz-tour-shade" style={{ top: spot.top, height: spot.height, left: spot.left + spot.width, right: 0 }} />
            <div className="qz-tour-spot" style={{ top: spot.top, left: spot.left, width: spot.width, height: spot.height }} />
          </>
        )
      }
      ref={cardRef}
      className={cardClass(placement, intro)}
      style={cardStyle}
      aria-labelledby="qz-tour-title"
      aria-describedby="qz-tour-text"
      data-step={step.id}
      onClose={onClose}
    >
      <button type="button" className="qz-tour-close" title="Close the tour (Esc)" aria-label="Close the tour" onClick={onClose}>
        <X size={16} aria-hidden="true" />
      </button>
      {intro ? (
        logoShown && <img className="qz-tour-logo" src={PRODUCT_LOGO} alt="" onError={() => setLogoShown(false)} />
      ) : (
        <StepHead step={step} index={index} count={counted} />
      )}
      <h2 id="qz-tour-title" className="qz-tour-title">
        {step.title}
      </h2>
      <p id="qz-tour-text" className="qz-tour-text">
        {step.text}
      </p>
      {step.points !== undefined && step.points.length > 0 && (
        <ul className="qz-tour-points">
          {step.points.map((point) => (
            <li key={point}>
              <Check size={14} aria-hidden="true" />
              <span>{point}</span>
            </li>
          ))}
        </ul>
      )}
      {!intro && (
        <div className="qz-tour-progress" aria-hidden="true">
          <div className="qz-tour-progress-fill" style={{ width: `${(index / counted) * 100}%` }} />
        </div>
      )}
      {index === 0 ? (
        <>
          <div className="qz-tour-actions">
            <button type="button" className="qz-link-btn qz-tour-skip" onClick={onClose}>
              Not now
            </button>
            <span className="qz-tour-spacer" />
            <button ref={primaryRef} type="button" className="qz-btn qz-btn-primary" onClick={next}>
              Take the tour
              <ArrowRight size={16} aria-hidden="true" />
            </button>
          </div>
          <p className="qz-tour-foot">You can take the tour any time from Help.</p>
        </>
      ) : (
        <div className="qz-tour-actions">
          {!last && (
            <button type="button" className="qz-link-btn qz-tour-skip" onClick={onClose}>
              Skip tour
            </button>
          )}
          <span className="qz-tour-spacer" />
          <button type="button" className="qz-btn" onClick={back}>
            <ArrowLeft size={16} aria-hidden="true" />
            Back
          </button>
          <button ref={primaryRef} type="button" className="qz-btn qz-btn-primary" onClick={next}>
            {last ? "Go to Home" : "Next"}
            {!last && <ArrowRight size={16} aria-hidden="true" />}
          </button>
        </div>
      )}
    </DialogFrame>
  );
}
