// Choosing one JSON file: a hidden file input the page opens from a button or
// a menu. The chooser is cleared after each choice, so the same file can be
// chosen again.

import { useRef, type ReactNode } from "react";

import { showMessage } from "../foundation/bridge/messages";
import { notA, readJsonFile } from "./files";

export interface JsonChooser {
  open: () => void;
  /** The hidden input; render it once. */
  input: ReactNode;
}

export function useJsonChooser(onFile: (file: File) => void, testId?: string): JsonChooser {
  const fileRef = useRef<HTMLInputElement>(null);
  const input = (
    <input
      ref={fileRef}
      type="file"
      accept=".json,application/json"
      hidden
      data-testid={testId}
      onChange={(event) => {
        const file = event.target.files?.[0];
        event.target.value = "";
        if (file !== undefined) onFile(file);
      }}
    />
  );
  return { open: () => fileRef.current?.click(), input };
}

export interface ImportJsonButtonProps {
  label: string;
  /** What the file must hold, for the message when it holds something else. */
  what: string;
  /** Takes the parsed JSON; false when it is not what was asked for (nothing changes, one message says so). */
  onJson: (value: unknown) => boolean;
  title?: string;
  testId?: string;
}

export function ImportJsonButton({ label, what, onJson, title, testId }: ImportJsonButtonProps) {
  const take = async (file: File): Promise<void> => {
    const read = await readJsonFile(file);
    if (!read.ok) return showMessage(read.message, "error");
    if (!onJson(read.value)) return showMessage(notA(file, what), "error");
  };
  const chooser = useJsonChooser((file) => void take(file), testId);
  return (
    <>
      <button type="button" className="qz-btn qz-btn-sm" title={title} onClick={chooser.open}>
        {label}
      </button>
      {chooser.input}
    </>
  );
}
