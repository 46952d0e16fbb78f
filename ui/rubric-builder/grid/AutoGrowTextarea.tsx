// A text field of the grid that grows with its text, up to the height the
// style sheet allows; beyond it the field is marked as cut.

import { useEffect, useLayoutEffect, useRef, type KeyboardEvent } from "react";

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

/**
 * Sets the field's height to its text. Only `shrink` lets it fall first to
 * fit a shorter text: that lays out the whole table twice, which on a large
 * rubric every typed character paid for.
 */
function fit(area: HTMLTextAreaElement, shrink = true): void {
  if (shrink) area.style.height = "auto";
  const wanted = area.scrollHeight + 2;
  const current = Number.parseFloat(area.style.height);
  if (shrink || !(wanted <= current)) area.style.height = `${wanted}px`;
  area.classList.toggle("is-clipped", area.scrollHeight > area.clientHeight + CLIP_MARGIN_PX);
}

const lineBreaks = (text: string): number => text.split("\n").length - 1;

/** A text with more letters and as many line breaks needs as much height or more; any other may need less. */
const mayNeedLess = (before: string, after: string): boolean => after.length < before.length || lineBreaks(after) < lineBreaks(before);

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
