import { useEffect, useRef } from "react";

import { showWindowAfterFirstPaint } from "../../shell/firstShowing";
import { AssessmentProvider } from "../assessment/AssessmentProvider";
import { isDesktop } from "../bridge/invoke";
import { DocumentProvider } from "../document/DocumentProvider";

export interface AppProps {
  settingsLoaded: boolean;
}

function Ready({ settingsLoaded }: AppProps) {
  return (
    <main data-testid="app-ready" className="flex min-h-screen flex-col items-center justify-center gap-2 bg-slate-50 text-slate-800">
      <h1 className="text-2xl font-semibold">ScoreHarbour</h1>
      <p role="status" className="text-sm text-slate-500">
        {settingsLoaded ? "Ready." : "Ready. Settings are not available yet."}
      </p>
    </main>
  );
}

/** The open session around everything; the document controller only in the desktop window. */
export function App({ settingsLoaded }: AppProps) {
  const shown = useRef(false);

  useEffect(() => {
    if (shown.current) return;
    shown.current = true;
    showWindowAfterFirstPaint();
  }, []);

  const content = <Ready settingsLoaded={settingsLoaded} />;
  return <AssessmentProvider>{isDesktop() ? <DocumentProvider>{content}</DocumentProvider> : content}</AssessmentProvider>;
}
