import { useEffect, useRef } from "react";

import { toErrorText } from "../bridge/errorText";
import { useProject } from "../project/useProject";
import { syncRubricsFromProject } from "./folderSync";

/** After each successful scan of the current project, takes its Rubrics folder into the library, one run at a time. */
export function useRubricProjectSync(): void {
  const { path, contents, scanned, error } = useProject();
  const queue = useRef<Promise<void>>(Promise.resolve());

  useEffect(() => {
    if (path === null || !scanned || error !== null) return;
    const files = contents.rubrics;
    const run = (): Promise<void> =>
      syncRubricsFromProject(path, files).catch((failure: unknown) => {
        console.warn("Rubrics could not be taken in from the project folder:", toErrorText(failure));
      });
    queue.current = queue.current.then(run);
  }, [path, contents, scanned, error]);
}
