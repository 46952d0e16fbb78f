import { Suspense, useCallback, useEffect, useRef, useState, useSyncExternalStore, type ComponentType } from "react";

import { useAutoLoadProjectData } from "../foundation/project/useAutoLoadProjectData";
import { DesktopShell } from "./shell/DesktopShell";
import { showWindowAfterFirstPaint } from "./shell/firstShowing";
import { useAssignmentFolderSync } from "../foundation/assignments/useAssignmentFolderSync";
import { getLastPage, getStartOnHome, HOME_PAGE, setLastPage } from "../foundation/assignments/startPage";
import { useAssessment } from "../foundation/assessment/useAssessment";
import { isDesktop } from "../foundation/bridge/invoke";
import { isFreshSessionPage, pageLeaving } from "../foundation/document/freshPage";
import { bootstrapGradingPolicies } from "../foundation/policies/gradingPolicies";
import { useLibrarySessionLink } from "../foundation/rubric-library/useLibrarySessionLink";
import { useRubricProjectSync } from "../foundation/rubric-library/useRubricProjectSync";
import { registerCloseHandler } from "./closeRequest";
import { chooseFirstPage, KEPT_PAGES, nextTrack, shownPage, startTrack } from "./pageRules";
import { warmPages } from "./pageWarming";
import { PageView, type PageComponents } from "./pages";
import { usePageScroll } from "./usePageScroll";
import { getShowStartPrompt, isTutorialSeen, markTutorialSeen, OPEN_START_PROMPT_EVENT, START_TUTORIAL_EVENT } from "../foundation/persistence/startSettings";

export interface TourProps {
  onClose: () => void;
  onFinish: () => void;
}

export interface StartPromptProps {
  onClose: () => void;
}

/** The overlays above the pages; each comes with its own subsystem. */
export interface Overlays {
  Tour?: ComponentType<TourProps>;
  StartPrompt?: ComponentType<StartPromptProps>;
  WizardHost?: ComponentType;
}

export interface AppLayoutProps {
  pages?: PageComponents;
  overlays?: Overlays;
}

const NO_PAGES: PageComponents = {};
const NO_OVERLAYS: Overlays = {};

/** The background work that keeps the session and the project in step, in its order. */
function useKeepingInStep(startPromptShown: boolean): void {
  const { sharedRubric } = useAssessment();
  const leaving = useSyncExternalStore(pageLeaving.subscribe, pageLeaving.get);
  useLibrarySessionLink(sharedRubric);
  useRubricProjectSync();
  // While the start prompt offers the last session, the empty session is not filled behind it;
  // a page leaving for a new session leaves that to the new page.
  useAutoLoadProjectData({ paused: startPromptShown || leaving });
  useAssignmentFolderSync();
}

/** Where an overlay shows until its subsystem hands it in. */
function OverlaySlot({ name }: { name: string }) {
  return <div className="qz-overlay-slot" data-overlay={name} hidden />;
}

/** The application root: chooses the page, keeps the heavy pages, runs the background work and answers the close request. */
export function AppLayout({ pages = NO_PAGES, overlays = NO_OVERLAYS }: AppLayoutProps) {
  const { activeTab, setActiveTab, workspaceReady, sessionGeneration, flushHeldWork } = useAssessment();
  const { Tour, StartPrompt, WizardHost } = overlays;

  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void bootstrapGradingPolicies().catch((error: unknown) => console.error("Built-in grading policies could not be added:", error));
    showWindowAfterFirstPaint();
  }, []);

  // A page loaded for a new session loads the main pages' code while the grader looks at Home.
  useEffect(() => (isFreshSessionPage() ? warmPages(pages) : undefined), [pages]);

  useEffect(() => (isDesktop() ? registerCloseHandler(flushHeldWork) : undefined), [flushHeldWork]);

  const page = shownPage(activeTab);

  // The first page, once the restored workspace is in.
  const firstChosen = useRef(false);
  useEffect(() => {
    if (!workspaceReady || firstChosen.current) return;
    firstChosen.current = true;
    const first = chooseFirstPage({
      freshSession: isFreshSessionPage(),
      startOnHome: getStartOnHome(),
      restoredPage: shownPage(activeTab),
      lastPage: getLastPage(),
    });
    if (first !== activeTab) setActiveTab(first);
  }, [workspaceReady, activeTab, setActiveTab]);

  useEffect(() => {
    if (page !== activeTab) setActiveTab(page);
    else setLastPage(page);
  }, [page, activeTab, setActiveTab]);

  usePageScroll(page, sessionGeneration);

  // The pages visited since the session was last cleared, and where Help came from.
  const [track, setTrack] = useState(() => startTrack(page, sessionGeneration));
  let current = track;
  if (track.page !== page || track.generation !== sessionGeneration) {
    current = nextTrack(track, page, sessionGeneration);
    setTrack(current);
  }

  // The tour and the start prompt, decided once the restored workspace is in; a page loaded for a new session has neither.
  const [overlayState, setOverlayState] = useState({ decided: false, tour: false, startPrompt: false });
  if (workspaceReady && !overlayState.decided) {
    const fresh = isFreshSessionPage();
    setOverlayState({ decided: true, tour: !fresh && !isTutorialSeen(), startPrompt: !fresh && getShowStartPrompt() });
  }
  // A tour that is not built in cannot be open, so it never holds the start prompt back.
  const tourOpen = overlayState.tour && Tour !== undefined;
  useKeepingInStep(overlayState.startPrompt && !tourOpen && StartPrompt !== undefined);

  useEffect(() => {
    const openTour = (): void => setOverlayState((state) => ({ ...state, tour: true }));
    const openPrompt = (): void => setOverlayState((state) => ({ ...state, startPrompt: true }));
    window.addEventListener(START_TUTORIAL_EVENT, openTour);
    window.addEventListener(OPEN_START_PROMPT_EVENT, openPrompt);
    return () => {
      window.removeEventListener(START_TUTORIAL_EVENT, openTour);
      window.removeEventListener(OPEN_START_PROMPT_EVENT, openPrompt);
    };
  }, []);

  const closeTour = useCallback(() => {
    markTutorialSeen();
    setOverlayState((state) => ({ ...state, tour: false }));
  }, []);
  const finishTour = useCallback(() => {
    closeTour();
    setActiveTab(HOME_PAGE);
  }, [closeTour, setActiveTab]);
  const closeStartPrompt = useCallback(() => {
    setOverlayState((state) => ({ ...state, startPrompt: false }));
    setActiveTab(HOME_PAGE);
  }, [setActiveTab]);


  return (
    <>
      <DesktopShell activePage={page} onSelectPage={setActiveTab}>
        {current.kept.map((kept) => (
          <div key={`${kept}:${sessionGeneration}`} className="qz-kept-page" data-kept-page={kept} hidden={kept !== page}>
            <PageView id={kept} pages={pages} fromTab={null} />
          </div>
        ))}
        {KEPT_PAGES.includes(page) ? null : <PageView key={page} id={page} pages={pages} fromTab={current.helpFrom} />}
      </DesktopShell>
      {overlayState.tour ? (
        Tour === undefined ? (
          <OverlaySlot name="tour" />
        ) : (
          <Suspense fallback={null}>
            <Tour onClose={closeTour} onFinish={finishTour} />
          </Suspense>
        )
      ) : null}
      {overlayState.startPrompt && !tourOpen ? (
        StartPrompt === undefined ? <OverlaySlot name="start-prompt" /> : <StartPrompt onClose={closeStartPrompt} />
      ) : null}
      {WizardHost === undefined ? <OverlaySlot name="wizard-host" /> : <WizardHost />}
    </>
  );
}
