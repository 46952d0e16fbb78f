// The comment bank of the selected criterion: three lists that fold, each
// with an entry box, and their export and import for the whole rubric.

import { ChevronDown, ChevronUp, Plus, Trash2 } from "lucide-react";
import { useState } from "react";

import { offerDownload } from "../files";
import { ImportJsonButton } from "../ImportJsonButton";
import { buildCommentsExport, COMMENT_LISTS, commentsExportName, exportJson, feedbackOf, importComments, type Criterion, type Rubric } from "../model";
import type { RubricOperations } from "../rubricOperations";

export interface CommentListProps {
  title: string;
  icon: string;
  color: string;
  items: readonly string[];
  onAdd: (text: string) => void;
  onRemove: (index: number) => void;
  onUpdate: (index: number, text: string) => void;
}

export function CommentList({ title, icon, color, items, onAdd, onRemove, onUpdate }: CommentListProps) {
  const [open, setOpen] = useState(true);
  const [entry, setEntry] = useState("");
  const add = (): void => {
    if (entry.trim() === "") return;
    onAdd(entry);
    setEntry("");
  };
  return (
    <section className="qz-comments-panel" style={{ borderColor: color }}>
      <button type="button" className="qz-comments-head" style={{ background: `${color}1a`, color }} aria-expanded={open} onClick={() => setOpen(!open)}>
        <span aria-hidden="true">{icon}</span>
        <span className="qz-comments-title">{title}</span>
        <span className="qz-comments-count">{items.length}</span>
        {open ? <ChevronUp size={16} aria-hidden="true" /> : <ChevronDown size={16} aria-hidden="true" />}
      </button>
      {open && (
        <div className="qz-comments-body">
          <div className="qz-comments-entry">
            <textarea
              className="qz-input"
              rows={2}
              value={entry}
              placeholder="Add comment..."
              aria-label={`Add ${title.toLowerCase()} comment`}
              onChange={(event) => setEntry(event.target.value)}
              onKeyDown={(event) => {
                if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
                  event.preventDefault();
                  add();
                }
              }}
            />
            <button type="button" className="qz-btn qz-btn-icon" style={{ background: color, color: "#fff", borderColor: color }} aria-label={`Add to ${title}`} title={`Add to ${title}`} onClick={add}>
              <Plus size={16} aria-hidden="true" />
            </button>
          </div>
          {items.length === 0 ? (
            <p className="qz-note">No comments yet</p>
          ) : (
            items.map((item, index) => (
              <div key={index} className="qz-comments-item">
                <textarea className="qz-input" rows={2} value={item} aria-label={`${title} comment ${index + 1}`} onChange={(event) => onUpdate(index, event.target.value)} />
                <button type="button" className="qz-btn qz-btn-icon qz-btn-sm qz-btn-danger" title="Remove comment" aria-label="Remove comment" onClick={() => onRemove(index)}>
                  <Trash2 size={14} aria-hidden="true" />
                </button>
              </div>
            ))
          )}
        </div>
      )}
    </section>
  );
}

export interface CommentListsProps {
  rubric: Rubric;
  criterion: Criterion;
  ops: RubricOperations;
}

export function CommentLists({ rubric, criterion, ops }: CommentListsProps) {
  const library = feedbackOf(criterion);
  const name = criterion.name.trim() === "" ? "Untitled Criterion" : criterion.name;
  const importJson = (value: unknown): boolean => {
    const next = importComments(rubric, value, criterion.id);
    if (next !== null) ops.replace(next);
    return next !== null;
  };

  return (
    <div className="qz-comments">
      <p className="qz-note">
        Comment bank for <strong>{name}</strong>. These appear as quick picks when grading this criterion. Ctrl+Enter adds a comment.
      </p>
      <div className="qz-button-row">
        <ImportJsonButton label="Import comments" what="comment lists" onJson={importJson} />
        <button
          type="button"
          className="qz-btn qz-btn-sm"
          onClick={() => {
            const now = new Date();
            void offerDownload(exportJson(buildCommentsExport(rubric, now)), commentsExportName(rubric, now));
          }}
        >
          Export comments
        </button>
      </div>
      <div className="qz-comments-grid">
        {COMMENT_LISTS.map((list) => (
          <CommentList
            key={list.key}
            title={list.title}
            icon={list.icon}
            color={list.color}
            items={library[list.key]}
            onAdd={(text) => ops.addComment(criterion.id, list.key, text)}
            onRemove={(index) => ops.removeComment(criterion.id, list.key, index)}
            onUpdate={(index, text) => ops.updateComment(criterion.id, list.key, index, text)}
          />
        ))}
      </div>
    </div>
  );
}
