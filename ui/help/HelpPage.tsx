// The Help page ("help"): the topic list with its search on the left, the
// chosen topic or the search results on the right. It opens on the topic of
// the page the user came from.

import "./help.css";

import { ArrowRight, ChevronDown, Compass, ExternalLink, History, Search, X } from "lucide-react";
import { useLayoutEffect, useMemo, useRef, useState } from "react";

import { openStartPrompt, startTutorial } from "../foundation/persistence/startSettings";
import { useAssessment } from "../foundation/assessment/useAssessment";
import { findTool, HOME_TOOL, TOOL_GROUPS, TOOLS, type PageId } from "../foundation/tools/toolRegistry";
import { helpNavigation, helpTopicById, helpTopicForPage, searchableHelpTopics, searchHelp } from "./helpSearch";
import { HELP_TOPICS } from "./helpTopics";
import type { HelpFaqItem, HelpLink, HelpSection, HelpTopic } from "./helpTypes";

export interface HelpPageProps {
  /** The page that was active before Help. */
  fromTab?: PageId | null | undefined;
}

const LEAD_IN = /^([^:]{2,40}):(\s)([\s\S]+)$/;

/** A point or step with a short label before a colon shows that label in bold. */
export function LeadInText({ text }: { text: string }) {
  const match = LEAD_IN.exec(text);
  if (match === null) return <>{text}</>;
  return (
    <>
      <strong>{match[1]}:</strong> {match[3]}
    </>
  );
}

export function HelpFaq({ items }: { items: readonly HelpFaqItem[] }) {
  const [open, setOpen] = useState<ReadonlySet<number>>(() => new Set());
  const toggle = (index: number): void =>
    setOpen((current) => {
      const next = new Set(current);
      if (next.has(index)) next.delete(index);
      else next.add(index);
      return next;
    });
  return (
    <div className="qz-help-faq">
      {items.map((item, index) => {
        const isOpen = open.has(index);
        return (
          <div key={item.q} className={isOpen ? "qz-help-faq-item is-open" : "qz-help-faq-item"}>
            <button type="button" aria-expanded={isOpen} onClick={() => toggle(index)}>
              <span>{item.q}</span>
              <ChevronDown size={16} aria-hidden="true" />
            </button>
            {isOpen && <p>{item.a}</p>}
          </div>
        );
      })}
    </div>
  );
}

export function HelpSectionView({ section }: { section: HelpSection }) {
  const { table } = section;
  const keysFirst = table?.columns[0] === "Keys";
  return (
    <section className="qz-help-section">
      <h3>{section.heading}</h3>
      {section.text !== undefined && <p>{section.text}</p>}
      {section.points !== undefined && (
        <ul>
          {section.points.map((point) => (
            <li key={point}>
              <LeadInText text={point} />
            </li>
          ))}
        </ul>
      )}
      {section.steps !== undefined && (
        <ol>
          {section.steps.map((step) => (
            <li key={step}>
              <LeadInText text={step} />
            </li>
          ))}
        </ol>
      )}
      {section.code !== undefined && <pre>{section.code}</pre>}
      {table !== undefined && (
        <table className="qz-help-table">
          <thead>
            <tr>
              {table.columns.map((column) => (
                <th key={column} scope="col">
                  {column}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {table.rows.map((row) => (
              <tr key={row.join("|")}>
                {row.map((cell, index) => (
                  <td key={index}>{index === 0 && keysFirst ? <kbd>{cell}</kbd> : cell}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {section.faq !== undefined && <HelpFaq items={section.faq} />}
    </section>
  );
}

const LINKABLE_PAGES = new Set<string>([HOME_TOOL.id, ...TOOLS.map((tool) => tool.id), "excel-import-test"]);

function pageName(id: PageId): string {
  return findTool(id)?.name ?? (id === "excel-import-test" ? "Excel Import Test" : id);
}

/** The topic of the page Help was opened from, or the welcome topic. */
function topicOfPage(page: PageId | null | undefined): string {
  return helpTopicForPage(page)?.id ?? "overview";
}

export function HelpPage({ fromTab = null }: HelpPageProps) {
  const { setActiveTab } = useAssessment();
  const [selected, setSelected] = useState(() => topicOfPage(fromTab));
  const [query, setQuery] = useState("");
  const [shownFrom, setShownFrom] = useState(fromTab);
  const [opened, setOpened] = useState(0);
  const bodyRef = useRef<HTMLElement>(null);

  // Coming to Help again from another page shows that page's topic.
  if (fromTab !== shownFrom) {
    setShownFrom(fromTab);
    const topic = helpTopicForPage(fromTab);
    if (fromTab !== "help" && topic !== undefined) setSelected(topic.id);
  }

  const searchable = useMemo(() => searchableHelpTopics(TOOLS), []);
  const navigation = useMemo(() => helpNavigation(TOOLS, TOOL_GROUPS), []);
  const results = useMemo(() => (query === "" ? [] : searchHelp(query, searchable)), [query, searchable]);
  const topic: HelpTopic = helpTopicById(selected) ?? HELP_TOPICS[0]!;

  const openTopic = (id: string): void => {
    setSelected(id);
    setQuery("");
    setOpened((count) => count + 1);
  };

  useLayoutEffect(() => {
    if (opened === 0) return;
    const body = bodyRef.current;
    if (body === null) return;
    body.scrollTop = 0;
    body.scrollIntoView?.({ block: "nearest" });
  }, [opened]);

  const followLink = (link: HelpLink): void => {
    if ("action" in link) {
      if (link.action === "tour") startTutorial();
      else openStartPrompt();
    } else if ("topic" in link) openTopic(link.topic);
    else setActiveTab(link.tabId);
  };
  const links = (topic.links ?? []).filter((link) => !("tabId" in link) || LINKABLE_PAGES.has(link.tabId));
  const trimmed = query.trim();

  return (
    <section className="qz-help" data-page="help">
      <aside className="qz-help-nav" aria-label="Help topics">
        <label className="qz-search qz-help-search">
          <Search size={16} aria-hidden="true" />
          <input type="search" placeholder="Search help" aria-label="Search help" value={query} onChange={(event) => setQuery(event.target.value)} />
          {query !== "" && (
            <button type="button" className="qz-help-clear" title="Clear search" aria-label="Clear search" onClick={() => setQuery("")}>
              <X size={14} aria-hidden="true" />
            </button>
          )}
        </label>
        {navigation.map((group) => (
          <div key={group.id} className="qz-help-group">
            <div className="qz-help-group-label">{group.label}</div>
            {group.topics.map((entry) => {
              const Icon = entry.icon;
              const current = entry.id === topic.id;
              return (
                <button
                  key={entry.id}
                  type="button"
                  className={current && query === "" ? "qz-help-topic is-active" : "qz-help-topic"}
                  aria-current={current ? "page" : undefined}
                  onClick={() => openTopic(entry.id)}
                >
                  <Icon size={16} aria-hidden="true" />
                  <span>{entry.title}</span>
                </button>
              );
            })}
          </div>
        ))}
      </aside>
      <article className="qz-help-body" ref={bodyRef}>
        {query !== "" ? (
          <div className="qz-help-results">
            <h2>
              {results.length === 0
                ? `Nothing in Help matches \u201c${trimmed}\u201d`
                : `${results.length} ${results.length === 1 ? "topic" : "topics"} for \u201c${trimmed}\u201d`}
            </h2>
            {results.map(({ topic: found, snippet }) => {
              const Icon = found.icon;
              return (
                <button key={found.id} type="button" className="qz-help-result" onClick={() => openTopic(found.id)}>
                  <Icon size={18} aria-hidden="true" />
                  <span className="qz-help-result-text">
                    <strong>{found.title}</strong>
                    <span>{snippet}</span>
                  </span>
                </button>
              );
            })}
          </div>
        ) : (
          <>
            <header className="qz-help-head">
              <div className="qz-help-head-text">
                <h2>{topic.title}</h2>
                <p>{topic.summary}</p>
              </div>
              <div className="qz-help-head-actions">
                {topic.action === "tour" && (
                  <button type="button" className="qz-btn qz-btn-primary" onClick={startTutorial}>
                    <Compass size={16} aria-hidden="true" />
                    Take the tour
                  </button>
                )}
                {topic.action === "start" && (
                  <button type="button" className="qz-btn qz-btn-primary" onClick={openStartPrompt}>
                    <History size={16} aria-hidden="true" />
                    Show the start screen
                  </button>
                )}
                {topic.tabId !== undefined && topic.tabId !== "help" && (
                  <button type="button" className="qz-btn" onClick={() => setActiveTab(topic.tabId!)}>
                    <ExternalLink size={16} aria-hidden="true" />
                    Open {pageName(topic.tabId)}
                  </button>
                )}
              </div>
            </header>
            {topic.sections.map((section) => (
              <HelpSectionView key={`${topic.id}:${section.heading}`} section={section} />
            ))}
            {links.length > 0 && (
              <footer className="qz-help-links">
                {links.map((link) => (
                  <button key={link.label} type="button" className="qz-btn" onClick={() => followLink(link)}>
                    {link.label}
                    <ArrowRight size={16} aria-hidden="true" />
                  </button>
                ))}
              </footer>
            )}
          </>
        )}
      </article>
    </section>
  );
}
