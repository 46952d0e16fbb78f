// Where the tour's card stands beside what it describes. Pure except for
// `findTourTarget`, which reads the document.

export const CARD_GAP = 16;
export const EDGE_GAP = 16;
export const ARROW_INSET = 24;
export const SPOT_PADDING = 6;
export const UNMEASURED_CARD = Object.freeze({ width: 380, height: 260 });

export interface TourRect {
  top: number;
  left: number;
  width: number;
  height: number;
}

export type TourSide = "right" | "below" | "above";

export interface TourPlacement {
  top: number;
  left: number;
  side: TourSide;
  /** Where the arrow points: down from the card's top (right) or in from its left edge (below, above). */
  arrow: number;
}

const clamp = (value: number, low: number, high: number): number => Math.max(low, Math.min(value, high));

/** The rectangle of the first element marked with the target, scrolled into view; null when it is missing or has no size. */
export function findTourTarget(target: string | undefined): TourRect | null {
  if (target === undefined) return null;
  const element = document.querySelector(`[data-tour="${CSS.escape(target)}"]`);
  if (element === null) return null;
  const first = element.getBoundingClientRect();
  if (first.width === 0 || first.height === 0) return null;
  element.scrollIntoView({ block: "nearest", inline: "nearest" });
  const { top, left, width, height } = element.getBoundingClientRect();
  return { top, left, width, height };
}

/** The card's place beside the target, or null when the card is to be centred. */
export function placeTourCard(target: TourRect | null, cardWidth: number, cardHeight: number, windowWidth: number, windowHeight: number): TourPlacement | null {
  if (target === null) return null;
  const right = target.left + target.width;
  const bottom = target.top + target.height;
  const cx = target.left + target.width / 2;
  const cy = target.top + target.height / 2;

  if (right + CARD_GAP + cardWidth + EDGE_GAP <= windowWidth && target.width < windowWidth / 2) {
    const top = clamp(cy - cardHeight / 2, EDGE_GAP, windowHeight - cardHeight - EDGE_GAP);
    return { top, left: right + CARD_GAP, side: "right", arrow: cy - top };
  }
  const left = clamp(cx - cardWidth / 2, EDGE_GAP, windowWidth - cardWidth - EDGE_GAP);
  const arrow = clamp(cx - left, ARROW_INSET, cardWidth - ARROW_INSET);
  if (bottom + CARD_GAP + cardHeight + EDGE_GAP <= windowHeight) return { top: bottom + CARD_GAP, left, side: "below", arrow };
  if (target.top - CARD_GAP - cardHeight - EDGE_GAP >= 0) return { top: target.top - CARD_GAP - cardHeight, left, side: "above", arrow };
  return null;
}

/** The lit box: the target grown on every side. */
export function spotOf(target: TourRect): TourRect {
  return {
    top: target.top - SPOT_PADDING,
    left: target.left - SPOT_PADDING,
    width: target.width + 2 * SPOT_PADDING,
    height: target.height + 2 * SPOT_PADDING,
  };
}
