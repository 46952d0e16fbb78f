// A text field of the grid that grows with its text, up to the height the
// style sheet allows; beyond it the field is marked as cut.

import { useEffect, useLayoutEffect, useRef, type KeyboardEvent } from "react";

import { fitToText, mayNeedLess } from "../../foundation/controls/fitToText";

export interface AutoGrowTextareaProps {
  value: string;
  onChange: (text: string) => void;
  placeholder?: string;
  label: string;
  className?: string;
  readOnly?: boolean;
  onKeyDown?: (event: KeyboardEvent<HTMLTextAreaElement>) => void;
}

const CLIP_MARGIN_PX = 4;

function fit(area: HTMLTextAreaElement, shrink = true): void {
  fitToText(area, shrink);
  area.classList.toggle("is-clipped", area.scrollHeight > area.clientHeight + CLIP_MARGIN_PX);
}

export function AutoGrowTextarea({ value, onChange, placeholder, label, className, readOnly, onKeyDown }: AutoGrowTextareaProps) {
  const own = useRef<HTMLTextAreaElement | null>(null);
  const fitted = useRef<string | null>(null);

  useLayoutEffect(() => {
    if (own.current !== null) fit(own.current, fitted.current === null || mayNeedLess(fitted.current, value));
    fitted.current = value;
  }, [value]);

  useEffect(() => {
    const area = own.current;
    if (area === null || typeof ResizeObserver === "undefined") return undefined;
    let width = area.offsetWidth;
    const observer = new ResizeObserver(() => {
      if (area.offsetWidth === width) return;
      width = area.offsetWidth;
      fit(area);
    });
    observer.observe(area);
    return () => observer.disconnect();
  }, []);

  return (
    <textarea
      ref={own}
      rows={1}
      className={className === undefined ? "qz-rg-text" : `qz-rg-text ${className}`}
      value={value}
      placeholder={placeholder}
      aria-label={label}
      readOnly={readOnly}
      onChange={(event) => onChange(event.target.value)}
      onFocus={(event) => fit(event.currentTarget)}
      onBlur={(event) => {
        const area = event.currentTarget;
        requestAnimationFrame(() => fit(area));
      }}
      onKeyDown={onKeyDown}
    />
  );
}
