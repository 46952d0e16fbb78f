// The document controller and what the shell's autosave control uses of it.
export { DocumentProvider } from "./DocumentProvider";
export { useDocument, type DocumentState } from "./useDocument";
export {
  AUTOSAVE_MINUTE_CHOICES,
  AUTOSAVE_MODES,
  autosaveIntervalLabel,
  getAutosaveSettings,
  getAutosaveStatus,
  setAutosaveSettings,
  subscribeAutosave,
  type AutosaveSettings,
  type AutosaveStatus,
} from "./autosaveSettings";
export { nextVersionNumber, versionedName } from "../session/documentNames";
