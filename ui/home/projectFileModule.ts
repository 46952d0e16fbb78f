// The project folder module as the document controller loads it on demand
// for File > New Project Folder… and Set Project….

export { default } from "./ProjectCard";
export { ProjectFilePicker } from "./ProjectFilePicker";
export { newProjectCommand, setProjectCommand } from "../foundation/project/projectFolderCommands";
