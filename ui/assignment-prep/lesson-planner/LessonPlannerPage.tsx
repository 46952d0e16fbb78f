// Lesson Planner ("lesson-planner"): one BOPPPS lesson plan, kept as a draft
// in the settings between runs, saved and opened as JSON, exported as an HTML
// page in the template layout and printed.

import "../shared/prep.css";

import { ArrowDown, ArrowUp, Check, FileDown, FolderOpen, Lightbulb, Plus, Printer, Save, Trash2 } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, useState, type TextareaHTMLAttributes } from "react";

import { useAssessment } from "../../foundation/assessment/useAssessment";
import { confirmDialog, showMessage } from "../../foundation/bridge/messages";
import { ActionButton, DismissibleTip, DropdownMenu, MoreMenu, PageActions, useOneAtATime } from "../../foundation/controls";
import { fitToText } from "../../foundation/controls/fitToText";
import { printHtml } from "../../foundation/reports/printHtml";
import { saveText, takePickedFile } from "../shared/textFiles";
import {
  blankActivity,
  BOPPPS_STAGES,
  emptyLessonPlan,
  isLessonPlanEmpty,
  LESSON_PLAN_CREDIT,
  lessonPlanFileName,
  lessonPlanHtml,
  lessonPlanJson,
  parseLessonPlanFile,
  readLessonPlanDraft,
  SAMPLE_LESSON_PLAN,
  totalLessonMinutes,
  writeLessonPlanDraft,
  type LessonActivity,
  type LessonPlan,
} from "./lessonPlan";

/** A text area as tall as its text. */
export function AutoTextarea(props: TextareaHTMLAttributes<HTMLTextAreaElement>) {
  const ref = useRef<HTMLTextAreaElement>(null);
  const fit = (): void => {
    const area = ref.current;
    if (area !== null && area.offsetParent !== null) fitToText(area);
  };
  useLayoutEffect(fit, [props.value]);
  useEffect(() => {
    void document.fonts?.ready.then(fit);
    window.addEventListener("resize", fit);
    return () => window.removeEventListener("resize", fit);
  }, []);
  return <textarea ref={ref} {...props} className={`qz-lp-textarea ${props.className ?? ""}`} />;
}

type TextKey = "bridgeIn" | "objective" | "preAssessment" | "postAssessment" | "summary" | "reflections";

const SECTIONS: Record<TextKey, { id: string; letters: string; title: string; label: string; placeholder: string; rows: number }> = {
  bridgeIn: { id: "bridge", letters: "B", title: "Bridge-In", label: "How will you connect with learners and introduce the topic?", placeholder: "A story, question, image or problem that gets attention and shows why the lesson matters", rows: 3 },
  objective: { id: "objectives", letters: "O", title: "Objective(s)", label: "By the end of this lesson, learners will be able to…", placeholder: "List learning objectives (use bullet points or numbers)", rows: 5 },
  preAssessment: { id: "pre", letters: "P", title: "Pre-Assessment", label: "How will you find out what learners already know?", placeholder: "A quick poll, question or task", rows: 5 },
  postAssessment: { id: "post", letters: "P", title: "Post-Assessment", label: "How will you check what learners have learned?", placeholder: "An exit ticket, quiz, demonstration or task", rows: 5 },
  summary: { id: "summary", letters: "S", title: "Summary", label: "How will you close the lesson?", placeholder: "Summarize key learning points and what comes next", rows: 5 },
  reflections: { id: "reflections", letters: "", title: "Reflections on the Lesson", label: "After teaching: what worked, what to change next time", placeholder: "Reflect on what worked well, what could be improved, and lessons learned for next time", rows: 4 },
};

const sectionId = (id: string): string => `qz-lp-section-${id}`;

export function LessonPlannerPage() {
  const { activeTab } = useAssessment();
  const [plan, setPlan] = useState<LessonPlan>(readLessonPlanDraft);
  const picker = useRef<HTMLInputElement>(null);
  const oneSave = useOneAtATime();

  useEffect(() => writeLessonPlanDraft(plan), [plan]);

  const setText = (key: TextKey | "lessonTopic", value: string): void => setPlan((current) => ({ ...current, [key]: value }));
  const setActivity = (index: number, key: keyof LessonActivity, value: string): void =>
    setPlan((current) => ({ ...current, activities: current.activities.map((a, i) => (i === index ? { ...a, [key]: value } : a)) }));
  const changeActivities = (change: (list: LessonActivity[]) => LessonActivity[]): void =>
    setPlan((current) => {
      const next = change([...current.activities]);
      return { ...current, activities: next.length > 0 ? next : [blankActivity()] };
    });
  const move = (index: number, by: number): void =>
    changeActivities((list) => {
      const [item] = list.splice(index, 1);
      if (item !== undefined) list.splice(index + by, 0, item);
      return list;
    });

  const replacePlan = async (next: LessonPlan, question: string): Promise<void> => {
    if (!isLessonPlanEmpty(plan) && !(await confirmDialog(question, { okLabel: "Replace", kind: "warning" }))) return;
    setPlan(next);
  };

  const open = async (): Promise<void> => {
    const input = picker.current;
    if (input === null) return;
    const picked = await takePickedFile(input);
    if (picked === null) return;
    const read = parseLessonPlanFile(picked.text);
    if (!read.ok) {
      await showMessage(`${picked.name} could not be opened.\n\n${read.error}`, "error");
      return;
    }
    await replacePlan(read.plan, `Open ${picked.name}? It replaces the lesson plan on this page.`);
  };

  const clear = async (): Promise<void> => {
    if (isLessonPlanEmpty(plan)) return;
    if (await confirmDialog("Clear this lesson plan? Save it first if you want to keep it.", { okLabel: "Clear", kind: "warning" })) setPlan(emptyLessonPlan());
  };

  const total = totalLessonMinutes(plan);
  const planned = BOPPPS_STAGES.filter((stage) => stage.planned(plan));
  const count = plan.activities.length;

  const textSection = (key: TextKey) => {
    const section = SECTIONS[key];
    const fieldId = `qz-lp-field-${key}`;
    return (
      <section className="qz-lp-panel" id={sectionId(section.id)} aria-labelledby={`${fieldId}-title`}>
        <h2 className="qz-lp-panel-title" id={`${fieldId}-title`}>
          <span className="qz-lp-letters" aria-hidden="true">
            {section.letters !== "" ? section.letters : <Lightbulb size={16} />}
          </span>
          {section.title}
        </h2>
        <label className="qz-lp-label" htmlFor={fieldId}>
          {section.label}
        </label>
        <AutoTextarea id={fieldId} rows={section.rows} placeholder={section.placeholder} value={plan[key]} onChange={(event) => setText(key, event.target.value)} />
      </section>
    );
  };

  return (
    <section className="qz-lp-page qz-prep-page" data-page="lesson-planner">
      <PageActions active={activeTab === "lesson-planner"}>
        <ActionButton icon={FolderOpen} onClick={() => picker.current?.click()}>
          Open…
        </ActionButton>
        <DropdownMenu
          label="Export"
          icon={FileDown}
          items={[
            { label: "Lesson plan as HTML…", icon: FileDown, onClick: () => void saveText(lessonPlanHtml(plan, false), lessonPlanFileName(plan, "html"), "text/html") },
            { label: "Print / PDF…", icon: Printer, onClick: () => printHtml(lessonPlanHtml(plan, true)) },
          ]}
        />
        <MoreMenu
          items={[
            { label: "Load sample lesson plan", onClick: () => void replacePlan(structuredClone(SAMPLE_LESSON_PLAN), "Load the sample lesson plan? It replaces the lesson plan on this page.") },
            { separator: true },
            { label: "Clear lesson plan", danger: true, icon: Trash2, disabled: isLessonPlanEmpty(plan), onClick: () => void clear() },
          ]}
        />
        <ActionButton icon={Save} primary onClick={(event) => oneSave(() => saveText(lessonPlanJson(plan), lessonPlanFileName(plan, "json"), "application/json"), event)}>
          Save lesson plan…
        </ActionButton>
      </PageActions>
      <input ref={picker} type="file" accept="application/json,.json" hidden data-testid="lesson-plan-file" onChange={() => void open()} />

      <DismissibleTip id="lesson-planner" title="Plan a lesson with BOPPPS">
        Work through the six parts of the BOPPPS model: Bridge-in, Objectives, Pre-assessment, Participation, Post-assessment and Summary. Your plan is kept here between sessions. Save it as a .json file to reuse
        it (the BOPPPS web planner opens the same files), or use Export for an HTML page or a printout in the BOPPPS template layout.
      </DismissibleTip>

      <section className="qz-lp-panel qz-lp-overview" aria-label="Lesson overview">
        <div className="qz-lp-topic-row">
          <label className="qz-lp-label" htmlFor="qz-lp-topic">
            Lesson topic
          </label>
          <span className="qz-lp-minutes" title="Total of the activity durations">
            {total > 0 ? `${total} min lesson` : "No activity times yet"}
          </span>
        </div>
        <input id="qz-lp-topic" className="qz-input qz-lp-topic" placeholder="What is this lesson about?" value={plan.lessonTopic} onChange={(event) => setText("lessonTopic", event.target.value)} />
        <div className="qz-lp-progress">
          {BOPPPS_STAGES.map((stage) => {
            const done = stage.planned(plan);
            return (
              <button
                key={stage.id}
                type="button"
                className={`qz-lp-chip${done ? " is-done" : ""}`}
                title={`Go to ${stage.name}${done ? " (filled in)" : ""}`}
                onClick={() => document.getElementById(sectionId(stage.id))?.scrollIntoView({ behavior: "smooth", block: "start" })}
              >
                <span className="qz-lp-chip-letter" aria-hidden="true">
                  {done ? <Check size={12} /> : stage.letter}
                </span>
                {stage.name}
              </button>
            );
          })}
          <span className="qz-lp-progress-count">{`${planned.length} of 6 stages planned`}</span>
        </div>
      </section>

      {textSection("bridgeIn")}
      <div className="qz-lp-pair">
        {textSection("objective")}
        {textSection("preAssessment")}
      </div>

      <section className="qz-lp-panel" id={sectionId("participation")} aria-labelledby="qz-lp-participation-title">
        <h2 className="qz-lp-panel-title" id="qz-lp-participation-title">
          <span className="qz-lp-letters" aria-hidden="true">
            P
          </span>
          Presentation / Practice / Participation
        </h2>
        <div className="qz-lp-table" role="table" aria-label="Activities">
          <div className="qz-lp-row qz-lp-head" role="row">
            <span role="columnheader">Minutes</span>
            <span role="columnheader">Facilitator or learner activity</span>
            <span role="columnheader">Materials required</span>
            <span aria-hidden="true" />
          </div>
          {plan.activities.map((activity, index) => {
            const n = index + 1;
            return (
              <div className="qz-lp-row" role="row" key={index}>
                <span className="qz-lp-cell" role="cell">
                  <input
                    className="qz-input qz-lp-duration"
                    inputMode="decimal"
                    placeholder="min"
                    aria-label={`Activity ${n} minutes`}
                    value={activity.duration}
                    onChange={(event) => setActivity(index, "duration", event.target.value)}
                  />
                </span>
                <span className="qz-lp-cell" role="cell">
                  <AutoTextarea rows={2} placeholder="Describe the activity: what the facilitator and the learners do" aria-label={`Activity ${n}`} value={activity.facilitatorActivity} onChange={(event) => setActivity(index, "facilitatorActivity", event.target.value)} />
                </span>
                <span className="qz-lp-cell" role="cell">
                  <AutoTextarea rows={2} placeholder="List materials needed" aria-label={`Activity ${n} materials`} value={activity.materialsRequired} onChange={(event) => setActivity(index, "materialsRequired", event.target.value)} />
                </span>
                <span className="qz-lp-row-buttons" role="cell">
                  <button type="button" className="qz-icon-button" title="Move up" aria-label="Move up" disabled={index === 0} onClick={() => move(index, -1)}>
                    <ArrowUp size={14} />
                  </button>
                  <button type="button" className="qz-icon-button" title="Move down" aria-label="Move down" disabled={index === count - 1} onClick={() => move(index, 1)}>
                    <ArrowDown size={14} />
                  </button>
                  <button type="button" className="qz-icon-button" title="Add an activity below" aria-label="Add an activity below" onClick={() => changeActivities((list) => (list.splice(index + 1, 0, blankActivity()), list))}>
                    <Plus size={14} />
                  </button>
                  <button type="button" className="qz-icon-button" title="Remove this activity" aria-label="Remove this activity" onClick={() => changeActivities((list) => list.filter((_, i) => i !== index))}>
                    <Trash2 size={14} />
                  </button>
                </span>
              </div>
            );
          })}
        </div>
        <div className="qz-lp-table-foot">
          <button type="button" className="qz-btn qz-btn-sm" onClick={() => changeActivities((list) => [...list, blankActivity()])}>
            <Plus size={14} aria-hidden="true" /> Add activity
          </button>
          <span className="qz-lp-muted">
            {`${count} ${count === 1 ? "activity" : "activities"}`}
            {total > 0 ? ` · ${total} minutes in total` : ""}
          </span>
        </div>
      </section>

      <div className="qz-lp-pair">
        {textSection("postAssessment")}
        {textSection("summary")}
      </div>
      {textSection("reflections")}
      <p className="qz-lp-credit">{LESSON_PLAN_CREDIT}</p>
    </section>
  );
}
