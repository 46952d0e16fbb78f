import { useEffect, useRef } from "react";

import { showWindowAfterFirstPaint } from "../../shell/firstShowing";

export interface AppProps {
  settingsLoaded: boolean;
}

export function App({ settingsLoaded }: AppProps) {
  const shown = useRef(false);

  useEffect(() => {
    if (shown.current) return;
    shown.current = true;
    showWindowAfterFirstPaint();
  }, []);

  return (
    <main data-testid="app-ready" className="flex min-h-screen flex-col items-center justify-center gap-2 bg-slate-50 text-slate-800">
      <h1 className="text-2xl font-semibold">ScoreHarbour</h1>
      <p role="status" className="text-sm text-slate-500">
        {settingsLoaded ? "Ready." : "Ready. Settings are not available yet."}
      </p>
    </main>
  );
}
