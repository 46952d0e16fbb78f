// One drop-down per comment category above a criterion's comment box: pick a
// saved comment to add it, add a new one (saved and added at once), or edit
// and delete the saved ones.

import { Check, ChevronDown, Pencil, Trash2, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";

import { confirmDialog } from "../../../foundation/bridge/messages";
import type { Criterion } from "../../../foundation/model/rubric";
import { bankCategories, bankCommentsFor, bankPlainText, readCommentBank } from "./commentBank";

export interface CommentBankMenusProps {
  criterion: Criterion;
  onSelect: (text: string) => void;
  onAdd: (category: string, text: string) => void;
  onEdit?: (category: string, oldEntry: string, text: string) => void;
  onDelete?: (category: string, entry: string) => void;
  /** Changes whenever the bank was written, so the lists are read again. */
  bankVersion?: number;
}

/** Each word's first letter in capitals; a letter after a letter, digit or apostrophe ("don't", "étude") is inside a word. */
export const capitalised = (text: string): string => text.replace(/(?<![\p{L}\p{N}'\u2019])\p{L}/gu, (letter) => letter.toUpperCase());

interface MenuProps extends Omit<CommentBankMenusProps, "bankVersion"> {
  category: string;
  entries: string[];
}

function CommentBankMenu({ criterion, category, entries, onSelect, onAdd, onEdit, onDelete }: MenuProps) {
  const [open, setOpen] = useState(false);
  const [editing, setEditing] = useState<{ entry: string; text: string } | null>(null);
  const [draft, setDraft] = useState("");
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return undefined;
    const close = (event: MouseEvent): void => {
      if (root.current !== null && !root.current.contains(event.target as Node)) {
        setOpen(false);
        setEditing(null);
      }
    };
    document.addEventListener("mousedown", close);
    return () => document.removeEventListener("mousedown", close);
  }, [open]);

  const saveEdit = (): void => {
    if (editing === null) return;
    const text = editing.text.trim();
    if (text !== "" && text !== bankPlainText(editing.entry)) onEdit?.(category, editing.entry, text);
    setEditing(null);
  };
  const add = (): void => {
    const text = draft.trim();
    if (text === "") return;
    onAdd(category, text);
    onSelect(text);
    setDraft("");
  };
  const remove = async (entry: string): Promise<void> => {
    if (!(await confirmDialog("Delete this comment from the feedback library?"))) return;
    onDelete?.(category, entry);
    setEditing(null);
  };

  const label = capitalised(category);
  return (
    <div className="qz-bank-menu" ref={root}>
      <button
        type="button"
        className="qz-btn qz-bank-button"
        aria-expanded={open}
        aria-haspopup="true"
        onClick={() => {
          setOpen((shown) => !shown);
          setEditing(null);
        }}
      >
        {`+ ${label} (${entries.length})`}
        <ChevronDown size={14} aria-hidden="true" />
      </button>
      {open && (
        <div className="qz-bank-popup" role="dialog" aria-label={`${label} comments for ${criterion.name}`}>
          <ul className="qz-bank-list">
            {entries.length === 0 && <li className="qz-bank-empty">No saved comments yet. Add one below.</li>}
            {entries.map((entry) =>
              editing?.entry === entry ? (
                <li key={entry} className="qz-bank-row is-editing">
                  <textarea
                    rows={2}
                    aria-label="Edit comment"
                    autoFocus
                    value={editing.text}
                    onChange={(event) => setEditing({ entry, text: event.target.value })}
                    onKeyDown={(event) => {
                      if (event.key === "Enter" && !event.shiftKey) {
                        event.preventDefault();
                        saveEdit();
                      } else if (event.key === "Escape") {
                        event.preventDefault();
                        setEditing(null);
                      }
                    }}
                  />
                  <button type="button" className="qz-btn qz-btn-icon" title="Save changes" aria-label="Save changes" disabled={editing.text.trim() === ""} onClick={saveEdit}>
                    <Check size={14} />
                  </button>
                  <button type="button" className="qz-btn qz-btn-icon" title="Cancel" aria-label="Cancel" onClick={() => setEditing(null)}>
                    <X size={14} />
                  </button>
                </li>
              ) : (
                <li key={entry} className="qz-bank-row">
                  <button
                    type="button"
                    className="qz-bank-entry"
                    onClick={() => {
                      onSelect(bankPlainText(entry));
                      setOpen(false);
                    }}
                  >
                    {bankPlainText(entry)}
                  </button>
                  {onEdit !== undefined && (
                    <button type="button" className="qz-btn qz-btn-icon" title="Edit comment" aria-label="Edit comment" onClick={() => setEditing({ entry, text: bankPlainText(entry) })}>
                      <Pencil size={14} />
                    </button>
                  )}
                  {onDelete !== undefined && (
                    <button type="button" className="qz-btn qz-btn-icon" title="Delete comment" aria-label="Delete comment" onClick={() => void remove(entry)}>
                      <Trash2 size={14} />
                    </button>
                  )}
                </li>
              ),
            )}
          </ul>
          <div className="qz-bank-foot">
            <input
              type="text"
              value={draft}
              placeholder={`Add a new ${category} comment...`}
              aria-label={`Add a new ${category} comment`}
              onChange={(event) => setDraft(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === "Enter") {
                  event.preventDefault();
                  add();
                }
              }}
            />
            <button type="button" className="qz-btn qz-btn-primary" title="Save to library and add to feedback" disabled={draft.trim() === ""} onClick={add}>
              Save
            </button>
          </div>
        </div>
      )}
    </div>
  );
}

/** `bankVersion` only makes a memoised parent render this again after the bank changed. */
export function CommentBankMenus({ criterion, onSelect, onAdd, onEdit, onDelete }: CommentBankMenusProps) {
  const handlers = { onSelect, onAdd, ...(onEdit === undefined ? {} : { onEdit }), ...(onDelete === undefined ? {} : { onDelete }) };
  const categories = bankCategories(criterion);
  const bank = readCommentBank();
  return (
    <div className="qz-bank-menus">
      {categories.map((category) => (
        <CommentBankMenu key={category} criterion={criterion} category={category} entries={bankCommentsFor(criterion, category, bank)} {...handlers} />
      ))}
    </div>
  );
}
