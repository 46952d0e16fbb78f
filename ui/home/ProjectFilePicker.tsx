import type { ProjectFileEntry } from "../foundation/bridge/projectTypes";

export interface ProjectFilePickerProps {
  label: string;
  files: readonly ProjectFileEntry[];
  onPick: (file: ProjectFileEntry) => void;
  placeholder: string;
}

/** A list box of project files of one kind; it always shows its placeholder again after a pick. */
export function ProjectFilePicker({ label, files, onPick, placeholder }: ProjectFilePickerProps) {
  const empty = files.length === 0;
  return (
    <label className="qz-home-field">
      <span>{label}</span>
      <select
        className="qz-home-input"
        value=""
        disabled={empty}
        onChange={(event) => {
          const file = files[Number(event.target.value)];
          if (file !== undefined) onPick(file);
        }}
      >
        <option value="">{empty ? "None in the project folder" : placeholder}</option>
        {files.map((file, index) => (
          <option key={file.path} value={index} title={file.path}>
            {file.folder === "" ? file.name : `${file.name} \u00b7 ${file.folder}`}
          </option>
        ))}
      </select>
    </label>
  );
}
