// The shared page controls and the library table.

export { ActionButton, type ActionButtonProps } from "./ActionButton";
export { mergeCategories, groupByCategory, type CategoryGroup } from "./categories";
export { DialogFrame, type DialogFrameProps } from "./DialogFrame";
export { DismissibleTip, type DismissibleTipProps } from "./DismissibleTip";
export { DropdownMenu, type DropdownMenuProps } from "./DropdownMenu";
export { LibraryTable } from "./LibraryTable";
export type { CellValue, LibraryColumn, LibraryColumnType, LibraryRow, LibrarySave, LibraryTableProps, RowId, SelectOption } from "./libraryTypes";
export type { MenuAction, MenuEntry, MenuEntryInput, MenuSeparator } from "./menuItems";
export { MoreMenu, type MoreMenuProps } from "./MoreMenu";
export { PageActions, PAGE_ACTIONS_SLOT_ID, type PageActionsProps } from "./PageActions";
export { NumberField, type NumberFieldProps } from "./NumberField";
export { TypedDateInput, type TypedDateInputProps } from "./TypedDateInput";
export { useNarrowWindow } from "./useNarrowWindow";
export { isRepeatedPress, useOneAtATime, type OneAtATime } from "./useOneAtATime";
