// The Grade Book's buttons in the window's page bar: the bulk edit of the
// items, the import of a grade book file and the exports.

import { FileDown, Import, ListChecks } from "lucide-react";

import { ActionButton, DropdownMenu, PageActions } from "../../foundation/controls";
import type { BookExportKind } from "./gradebookExports";

export interface GradebookPageActionsProps {
  active: boolean;
  hasItems: boolean;
  onBulkEdit: () => void;
  onImport: () => void;
  onExport: (kind: BookExportKind) => void;
}

export function GradebookPageActions({ active, hasItems, onBulkEdit, onImport, onExport }: GradebookPageActionsProps) {
  const exportItems = [
    { label: "Grade book as Excel\u2026", onClick: () => onExport("xlsx") },
    { label: "Grade book as HTML\u2026", onClick: () => onExport("html") },
    { label: "Grade book as JSON\u2026", onClick: () => onExport("json") },
  ];
  return (
    <PageActions active={active}>
      {hasItems && (
        <ActionButton icon={ListChecks} title="Edit every grade item's name, maximum, weight, bonus, scheme and category at once" onClick={onBulkEdit}>
          Bulk edit items
        </ActionButton>
      )}
      <ActionButton icon={Import} onClick={onImport}>
        Import
      </ActionButton>
      <DropdownMenu label="Export" icon={FileDown} items={exportItems} />
    </PageActions>
  );
}
