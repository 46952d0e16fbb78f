// A sample page shown as a scaled-down sheet of paper. The frame runs no
// scripts and takes no input: it is a picture of the page.

import { useLayoutEffect, useRef, useState } from "react";

export const PAPER_WIDTH = 816;
export const PAPER_HEIGHT = 560;
const PAPER_MARGIN = 24;
const MAX_SCALE = 0.85;
const UNMEASURED_SCALE = 0.6;

/** The scale of a sheet in a box `boxWidth` wide (margins included). */
export function paperScale(boxWidth: number): number {
  return Math.min(MAX_SCALE, (boxWidth - 2 * PAPER_MARGIN) / PAPER_WIDTH);
}

export function SamplePaper({ html }: { html: string }) {
  const boxRef = useRef<HTMLDivElement>(null);
  const [boxWidth, setBoxWidth] = useState<number | null>(null);

  useLayoutEffect(() => {
    const box = boxRef.current;
    if (box === null) return;
    const measure = (): void => {
      if (box.clientWidth > 0) setBoxWidth(box.clientWidth);
    };
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(box);
    return () => observer.disconnect();
  }, []);

  const scale = boxWidth === null ? UNMEASURED_SCALE : Math.max(0.1, paperScale(boxWidth));
  const left = boxWidth === null ? PAPER_MARGIN : boxWidth / 2 - (PAPER_WIDTH * scale) / 2;
  return (
    <div ref={boxRef} className="qz-logo-paper-box" style={{ height: PAPER_HEIGHT * scale + 2 * PAPER_MARGIN }}>
      <iframe
        className="qz-logo-paper"
        title="Sample report"
        sandbox=""
        srcDoc={html}
        tabIndex={-1}
        width={PAPER_WIDTH}
        height={PAPER_HEIGHT}
        style={{ left, transform: `scale(${scale})` }}
      />
    </div>
  );
}
