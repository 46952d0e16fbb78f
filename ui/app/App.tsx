import { QueryClientProvider } from "@tanstack/react-query";

import { AssessmentProvider } from "../foundation/assessment/AssessmentProvider";
import { isDesktop } from "../foundation/bridge/invoke";
import { DocumentProvider } from "../foundation/document/DocumentProvider";
import { queryClient } from "../foundation/policies/gradingQueries";
import type { ProjectFolderLoader } from "../foundation/document/documentController";
import { AppLayout, type AppLayoutProps } from "./AppLayout";

const loadProjectFolderModule: ProjectFolderLoader = () => import("../home/projectFileModule");

/**
 * The providers, outermost first: the cached queries, the open session, the
 * document controller (only in the desktop window), then the layout. The
 * project folder commands of File > New Project and Set Project Folder reach
 * the document controller as a lazy loader, so the two never import each other.
 */
export function App(props: AppLayoutProps) {
  const layout = <AppLayout {...props} />;
  return (
    <QueryClientProvider client={queryClient}>
      <AssessmentProvider>{isDesktop() ? <DocumentProvider loadProjectFolderModule={loadProjectFolderModule}>{layout}</DocumentProvider> : layout}</AssessmentProvider>
    </QueryClientProvider>
  );
}
