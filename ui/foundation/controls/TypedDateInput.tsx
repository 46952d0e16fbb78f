// A date, time or date-and-time field that takes typed digits as the browser's own fields do elsewhere: the digits
// fill the year, month and day (hours and minutes) in turn, a full part moves on to the next, Tab and Shift+Tab move
// between the parts before leaving the field, and a pasted date fills them all. The value handed on is the stored
// form ("YYYY-MM-DD", "HH:MM", "YYYY-MM-DDTHH:MM") once the parts make a whole one, and, as a browser's date field
// hands on, "" while they make none: a part cleared or left unfinished keeps nothing of the date it was. A field
// left so is marked, and says that it is kept empty.

import { useId, useLayoutEffect, useRef, useState, type InputHTMLAttributes, type KeyboardEvent } from "react";

import { closePart, emptyParts, incompleteNote, isEmpty, partAt, readParts, SEPARATOR_KEYS, shownText, typeDigit, valueOf, type TypedDateKind, type TypedState } from "./typedDate";

export interface TypedDateInputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "type" | "defaultValue"> {
  kind: TypedDateKind;
  value: string;
  onChange: (value: string) => void;
}

const PLACEHOLDERS: Record<TypedDateKind, string> = { date: "YYYY-MM-DD", time: "hh:mm", datetime: "YYYY-MM-DD hh:mm" };

interface Typed extends TypedState {
  /** The stored value these parts stand for; a new value from outside replaces them. */
  from: string;
}

function fromValue(kind: TypedDateKind, value: string): Typed {
  return { parts: readParts(kind, value) ?? emptyParts(kind), active: 0, fresh: true, from: value };
}

export function TypedDateInput({ kind, value, onChange, onKeyDown, onFocus, onBlur, className, ...rest }: TypedDateInputProps) {
  const input = useRef<HTMLInputElement>(null);
  const [typed, setTyped] = useState<Typed>(() => fromValue(kind, value));
  const [focused, setFocused] = useState(false);
  const noteId = useId();

  // A value set from outside (another page, a file) replaces what the parts show.
  let state = typed;
  if (typed.from !== value && valueOf(kind, typed.parts) !== value) {
    state = { ...fromValue(kind, value), active: typed.active };
    setTyped(state);
  }
  // A stored text that is not of this kind stays shown as it is until the field is edited.
  const unreadable = value !== "" && isEmpty(state.parts) && readParts(kind, value) === null;
  const shown = shownText(kind, state.parts);
  const text = unreadable ? value : !focused && isEmpty(state.parts) ? "" : shown.text;
  // Left with parts that make no value: what the record keeps ("") is not what the field shows.
  const incomplete = !focused && !unreadable && valueOf(kind, state.parts) === null;
  const describedBy = [rest["aria-describedby"], incomplete ? noteId : undefined].filter(Boolean).join(" ") || undefined;

  useLayoutEffect(() => {
    const field = input.current;
    if (field === null || !focused || unreadable || document.activeElement !== field) return;
    const [start, end] = shown.ranges[state.active] ?? [0, 0];
    field.setSelectionRange(start, end);
  });

  // Parts that make no value hand on "" at once, but a part still being typed (its next digit extends it) waits
  // until it is ended, so typing a new day over an old one does not empty the date between the two digits.
  const change = (next: TypedState, ended = false): void => {
    const made = valueOf(kind, next.parts) ?? (next.fresh || ended ? "" : null);
    setTyped({ ...next, from: made ?? state.from });
    if (made !== null && made !== value) onChange(made);
  };
  const moveTo = (active: number): void => change({ ...closePart(kind, state), active, fresh: true });

  const keyDown = (event: KeyboardEvent<HTMLInputElement>): void => {
    onKeyDown?.(event);
    if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
    const last = shown.ranges.length - 1;
    const { key } = event;
    if (/^[0-9]$/.test(key)) {
      change(typeDigit(kind, unreadable ? { parts: emptyParts(kind), active: 0, fresh: true } : state, key));
    } else if (key === "Tab" || event.code === "Tab" || event.keyCode === 9) {
      // WebKitGTK reports Shift+Tab as the key "Unidentified" (its ISO_Left_Tab).
      const next = state.active + (event.shiftKey ? -1 : 1);
      // Past the first or last part Tab leaves the field as anywhere else; leaving closes the part.
      if (next < 0 || next > last) return;
      moveTo(next);
    } else if (key === "ArrowRight" || SEPARATOR_KEYS.has(key)) {
      moveTo(Math.min(last, state.active + 1));
    } else if (key === "ArrowLeft") {
      moveTo(Math.max(0, state.active - 1));
    } else if (key === "Backspace" || key === "Delete") {
      const cleared = unreadable ? emptyParts(kind) : state.parts.map((part, index) => (index === state.active ? "" : part));
      const emptyBefore = (state.parts[state.active] ?? "") === "";
      change({ parts: cleared, active: key === "Backspace" && emptyBefore ? Math.max(0, state.active - 1) : state.active, fresh: true });
    } else if (key === "Home" || key === "End") {
      moveTo(key === "Home" ? 0 : last);
    } else if (key.length === 1) {
      // Letters and other marks have no place in a date.
    } else {
      return;
    }
    event.preventDefault();
  };

  // Pasted or filled-in text: taken when it reads as a whole value of this kind, or clears the field when empty.
  const takeText = (entered: string): void => {
    const parts = entered.trim() === "" ? emptyParts(kind) : readParts(kind, entered);
    if (parts === null) return;
    change({ parts, active: 0, fresh: true });
  };

  const selectPartAtCaret = (): void => {
    const field = input.current;
    if (field === null || unreadable) return;
    // An empty field is typed from its first part wherever it was clicked.
    const active = isEmpty(state.parts) ? 0 : partAt(shown, field.selectionStart ?? 0);
    if (active !== state.active || !state.fresh) change({ ...closePart(kind, state), active, fresh: true });
    else field.setSelectionRange(...(shown.ranges[active] ?? [0, 0]));
  };

  return (
    <>
      <input
        {...rest}
        ref={input}
        type="text"
        inputMode="numeric"
        autoComplete="off"
        spellCheck={false}
        className={className === undefined ? "qz-typed-date" : `qz-typed-date ${className}`}
        placeholder={rest.placeholder ?? PLACEHOLDERS[kind]}
        value={text}
        aria-invalid={incomplete || undefined}
        aria-describedby={describedBy}
        onKeyDown={keyDown}
        onChange={(event) => takeText(event.target.value)}
        onPaste={(event) => {
          event.preventDefault();
          takeText(event.clipboardData.getData("text"));
        }}
        onMouseUp={selectPartAtCaret}
        onFocus={(event) => {
          setFocused(true);
          // Entered backwards (Shift+Tab from the field after it), the last part is the one to type.
          const from = event.relatedTarget;
          const backwards = from instanceof Node && (event.currentTarget.compareDocumentPosition(from) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;
          setTyped({ ...state, active: backwards ? shown.ranges.length - 1 : 0, fresh: true });
          onFocus?.(event);
        }}
        onBlur={(event) => {
          setFocused(false);
          // A stored text of another form stays as it is until it is edited.
          if (!unreadable) change(closePart(kind, state), true);
          onBlur?.(event);
        }}
      />
      {/* The field's description, not part of its name where a label wraps both: read through aria-describedby. */}
      {incomplete && (
        <span id={noteId} className="qz-typed-date-note" aria-hidden="true">
          {incompleteNote(kind, state.parts)}
        </span>
      )}
    </>
  );
}
