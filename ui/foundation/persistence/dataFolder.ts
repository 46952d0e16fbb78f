// How texts name the program's data folder: the host keeps it in the user's
// Documents folder, and paths on this system are written with "/".

export const DATA_FOLDER_LABEL = "Documents/ScoreHarbour";
export const WORK_FOLDER_LABEL = `${DATA_FOLDER_LABEL}/Current Work`;
