// A number field whose stored value gets a stand-in while the field is empty
// (0, or 1 for a count). While what is typed still reads as the stored value,
// the field keeps showing the typed text, so an emptied field stays empty and
// the next digits are not written after the stand-in ("015").

import { useState, type InputHTMLAttributes } from "react";

export interface NumberFieldProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "type"> {
  value: number;
  /** What the typed text stores; the same rule decides whether the text still stands for `value`. */
  parse: (text: string) => number;
  onValue: (value: number) => void;
}

export function NumberField({ value, parse, onValue, onBlur, ...rest }: NumberFieldProps) {
  const [typed, setTyped] = useState<string | null>(null);
  const shown = typed !== null && Object.is(parse(typed), value) ? typed : String(value);
  return (
    <input
      {...rest}
      type="number"
      value={shown}
      onChange={(event) => {
        setTyped(event.target.value);
        onValue(parse(event.target.value));
      }}
      onBlur={(event) => {
        setTyped(null);
        // The engine keeps "015" on screen for the value 15; show the number itself once the field is left.
        if (event.currentTarget.value !== String(value)) event.currentTarget.value = String(value);
        onBlur?.(event);
      }}
    />
  );
}
