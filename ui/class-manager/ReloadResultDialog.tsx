// What a roster reload did: the message, and when it changed something, who joined, changed or is missing.

import { Dialog } from "../foundation/controls/Dialog";
import type { ReloadResult } from "./rosterReloadFile";

function NameList({ heading, names }: { heading: string; names: readonly string[] }) {
  return (<><h4>{heading}</h4><ul>{names.map((name, at) => <li key={at}>{name}</li>)}</ul></>);
}

export function ReloadResultDialog({ result, onClose }: { result: ReloadResult; onClose: () => void }) {
  const { added, updated, missing } = result;
  return (
    <Dialog title={result.success ? "Roster Reload Complete" : "Reload Failed"} onCancel={onClose} buttons={[{ label: "OK", primary: true, onClick: onClose }]}>
      <p data-testid="reload-message">{result.message}</p>
      {(result.notes ?? []).map((note) => (
        <p key={note} className="cm-note">
          {note}
        </p>
      ))}
      {result.success && added.length + updated.length + missing.length > 0 && (
        <div className="cm-reload">
          <div className="cm-tiles">
            <div><strong>{added.length}</strong><span>Added</span></div>
            <div><strong>{updated.length}</strong><span>Updated</span></div>
            <div><strong>{result.total}</strong><span>Total Now</span></div>
          </div>
          {added.length > 0 && <NameList heading="New Students Added:" names={added} />}
          {updated.length > 0 && <NameList heading="Students Updated (info corrections):" names={updated} />}
          {missing.length > 0 && (
            <>
              <h4>{`Students not in updated file (${missing.length}):`}</h4>
              <p className="cm-note">These students were kept in the roster to preserve their existing grades.</p>
              <ul>{missing.map((name, at) => <li key={at}>{name}</li>)}</ul>
            </>
          )}
        </div>
      )}
    </Dialog>
  );
}
