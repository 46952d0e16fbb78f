// Generated from the host's command declarations by tools/command_types_gen; do not edit.
// After changing a declaration: cmake --build out/test --target command_types

export const COMMAND_NAMES = [
  "show_message",
  "confirm_dialog",
  "zoom_step",
  "zoom_factor",
  "set_recent_files",
  "set_print_layout",
  "session_cleared",
  "open_external",
  "read_clipboard_image",
  "take_launch_file",
  "storage_info",
  "read_settings",
  "write_settings",
  "read_workspace",
  "write_workspace",
  "set_aside_workspace",
  "read_document",
  "save_document",
  "save_document_as",
  "save_document_version",
  "open_document_dialog",
  "save_download",
  "ask_unsaved_changes",
  "open_project_file",
  "open_project_folder",
  "keep_project_file_version",
  "delete_project_file",
  "write_project_file",
  "save_to_project",
  "read_project_file",
  "make_project_folder",
  "set_project_categories",
  "create_project_folder",
  "scan_project_folder",
  "pick_project_folder",
  "add_feedback_file",
  "pick_feedback_files",
  "copy_starter_files",
  "scan_starter_source",
  "pick_starter_source",
  "add_starter_files",
  "adopt_assignment_files",
  "count_loose_files",
  "save_assignment_details",
  "save_to_assignment",
  "rename_assignment",
  "update_assignments",
  "update_assignment",
  "create_assignment",
  "tidy_plan",
  "tidy_project",
  "import_into_project",
] as const;

export type CommandName = (typeof COMMAND_NAMES)[number];

/** The commands whose request body is one file's bytes; their other arguments travel as headers. */
export type RawBodyCommand = "write_workspace" | "save_download" | "add_feedback_file";

export type JsonBodyCommand = Exclude<CommandName, RawBodyCommand>;

/** Each JSON-body command's argument object. */
export interface CommandArguments {
  show_message: { message: string; kind: string; };
  confirm_dialog: { message: string; kind: string; okLabel?: string | null; cancelLabel?: string | null; };
  zoom_step: { direction: number; };
  zoom_factor: Record<string, never>;
  set_recent_files: { paths: readonly string[]; };
  set_print_layout: { layout: { paper: "letter" | "legal" | "a4" | null; landscape: boolean; margins: readonly [number, number, number, number] }; };
  session_cleared: Record<string, never>;
  open_external: { url: string; };
  read_clipboard_image: Record<string, never>;
  take_launch_file: Record<string, never>;
  storage_info: Record<string, never>;
  read_settings: Record<string, never>;
  write_settings: { settings: Readonly<Record<string, string>>; };
  read_workspace: Record<string, never>;
  set_aside_workspace: Record<string, never>;
  read_document: { path: string; };
  save_document: { path: string; contents: string; };
  save_document_as: { contents: string; suggestedName: string; directory?: string | null; };
  save_document_version: { path: string; fileName: string; contents: string; };
  open_document_dialog: { directories?: readonly string[] | null; };
  ask_unsaved_changes: { name: string; action: string; };
  open_project_file: { path: string; };
  open_project_folder: { path: string; };
  keep_project_file_version: { project: string; path: string; };
  delete_project_file: { project: string; path: string; };
  write_project_file: { project: string; path: string; contents: string; };
  save_to_project: { project: string; kind: string; fileName: string; contents: string; };
  read_project_file: { path: string; };
  make_project_folder: { path: string; };
  set_project_categories: { project: string; categories: unknown; };
  create_project_folder: { name: string; };
  scan_project_folder: { path: string; };
  pick_project_folder: Record<string, never>;
  pick_feedback_files: { project: string; assignment?: string | null; student: string; };
  copy_starter_files: { project: string; source: string; assignments: readonly string[]; files: readonly string[]; };
  scan_starter_source: { project: string; source: string; };
  pick_starter_source: { project: string; };
  add_starter_files: { project: string; kind: string; };
  adopt_assignment_files: { project: string; };
  count_loose_files: { project: string; };
  save_assignment_details: { project: string; assignment?: string | null; details: unknown; };
  save_to_assignment: { project: string; assignment: string; kind: string; fileName: string; contents: string; };
  rename_assignment: { project: string; assignment: string; info: { letter?: string; number?: number; name?: string; description?: string; category?: string; order?: number }; };
  update_assignments: { project: string; updates: readonly { assignment: string; info: { letter?: string; number?: number; name?: string; description?: string; category?: string; order?: number }; details?: unknown }[]; };
  update_assignment: { project: string; assignment: string; info: { letter?: string; number?: number; name?: string; description?: string; category?: string; order?: number }; };
  create_assignment: { project: string; info: { letter?: string; number?: number; name?: string; description?: string; category?: string; order?: number }; };
  tidy_plan: { project: string; };
  tidy_project: { project: string; };
  import_into_project: { project: string; };
}
