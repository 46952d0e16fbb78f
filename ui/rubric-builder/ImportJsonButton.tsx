// A button that chooses one JSON file; the chooser is cleared after each
// choice, so the same file can be chosen again.

import { useRef } from "react";

import { showMessage } from "../foundation/bridge/messages";
import { notA, readJsonFile } from "./files";

export interface ImportJsonButtonProps {
  label: string;
  /** What the file must hold, for the message when it holds something else. */
  what: string;
  /** Takes the parsed JSON; false when it is not what was asked for (nothing changes, one message says so). */
  onJson: (value: unknown) => boolean;
}

export function ImportJsonButton({ label, what, onJson }: ImportJsonButtonProps) {
  const fileRef = useRef<HTMLInputElement>(null);
  const take = async (file: File): Promise<void> => {
    const read = await readJsonFile(file);
    if (!read.ok) return showMessage(read.message, "error");
    if (!onJson(read.value)) return showMessage(notA(file, what), "error");
  };
  return (
    <>
      <button type="button" className="qz-btn qz-btn-sm" onClick={() => fileRef.current?.click()}>
        {label}
      </button>
      <input
        ref={fileRef}
        type="file"
        accept=".json,application/json"
        hidden
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = "";
          if (file !== undefined) void take(file);
        }}
      />
    </>
  );
}
