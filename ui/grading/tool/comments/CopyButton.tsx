// A copy button that keeps the editor's focus: a check mark for a while after
// a copy, a cross when it failed, and a spoken status for both.

import { Check, Copy, X } from "lucide-react";
import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";

import { copyToClipboard, type ClipboardContent } from "../../../foundation/controls/clipboard";

export const COPY_STATE_MS = 1600;

export interface CopyButtonProps {
  getContent: () => ClipboardContent;
  label?: string;
  disabled?: boolean;
  size?: number;
  className?: string;
  style?: CSSProperties;
  children?: ReactNode;
}

type CopyState = "idle" | "copied" | "failed";

export function CopyButton({ getContent, label = "Copy", disabled = false, size = 15, className = "", style, children }: CopyButtonProps) {
  const [state, setState] = useState<CopyState>("idle");
  const timer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(timer.current), []);

  const copy = async (): Promise<void> => {
    window.clearTimeout(timer.current);
    const copied = await copyToClipboard(getContent());
    setState(copied ? "copied" : "failed");
    timer.current = window.setTimeout(() => setState("idle"), COPY_STATE_MS);
  };

  const Icon = state === "copied" ? Check : state === "failed" ? X : Copy;
  const title = state === "copied" ? "Copied" : state === "failed" ? "Could not copy" : label;
  const colour = state === "copied" ? "#15803d" : state === "failed" ? "#b91c1c" : undefined;
  return (
    <button
      type="button"
      className={className}
      style={colour === undefined ? style : { ...style, color: colour }}
      title={title}
      aria-label={label}
      disabled={disabled}
      onMouseDown={(event) => event.preventDefault()}
      onClick={() => void copy()}
    >
      <Icon size={size} aria-hidden="true" />
      {children}
      <span className="sr-only" role="status">
        {state === "copied" ? "Copied" : state === "failed" ? "Could not copy" : ""}
      </span>
    </button>
  );
}
