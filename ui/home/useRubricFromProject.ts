import { useCallback } from "react";

import { readProjectText } from "../foundation/bridge/commands";
import { toErrorText } from "../foundation/bridge/errorText";
import { showMessage } from "../foundation/bridge/messages";
import type { ProjectFileEntry } from "../foundation/bridge/projectTypes";
import { samePath } from "../foundation/project/paths";
import { readRubricFile } from "../foundation/model/rubric";
import { addLibraryRubric } from "../foundation/rubric-library";
import { useProjectRubrics } from "../foundation/rubric-library/useProjectRubrics";

/** Opens a rubric file of the project, taking it into the library first when it is not there; Home stays shown. */
export function useRubricFromProject(): (file: ProjectFileEntry) => Promise<void> {
  const { rubrics, openRubric } = useProjectRubrics();
  return useCallback(
    async (file: ProjectFileEntry) => {
      try {
        const known = rubrics.find((item) => samePath(item.sourcePath, file.path));
        if (known !== undefined) {
          await openRubric(known.id, { stay: true });
          return;
        }
        const rubric = readRubricFile(JSON.parse(await readProjectText(file.path)));
        if (rubric === null) throw new Error("It has no criteria.");
        const item = addLibraryRubric(rubric, { sourcePath: file.path, sourceModified: file.modified });
        await openRubric(item.id, { stay: true });
      } catch (error) {
        await showMessage(`"${file.fileName || file.name}" could not be loaded as a rubric.\n\n${toErrorText(error)}`, "error");
      }
    },
    [rubrics, openRubric],
  );
}
