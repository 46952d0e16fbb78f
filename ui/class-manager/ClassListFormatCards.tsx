import { CLASS_LIST_TYPES_TEXT } from "../foundation/model/class-list/classListFileTypes";

/** What a roster workbook must hold, tips, and the sample template. */
export function ClassListFormatCards() {
  return (
    <div className="cm-cards">
      <div className="cm-card">
        <h3>Excel Format Requirements</h3>
        <h4>Required Columns</h4>
        <ul><li>ID</li><li>Name</li><li>Email</li></ul>
        <h4>Optional Columns</h4>
        <ul><li>Program</li><li>Campus</li><li>Level</li><li>Status</li></ul>
        <p><strong>File types:</strong> {CLASS_LIST_TYPES_TEXT}</p>
        <p><strong>Headers:</strong> First row should contain column names</p>
      </div>
      <div className="cm-card">
        <h3>Pro Tips</h3>
        <ul>
          <li>Include all required columns for best results</li>
          <li>Ensure email addresses are properly formatted</li>
          <li>Remove any empty rows or columns</li>
        </ul>
      </div>
      <div className="cm-card">
        <h3>Need Help?</h3>
        <p>Download our sample template to ensure your Excel file is formatted correctly.</p>
        <a className="qz-btn" href="/Example-Class-List.xlsx" download="Example-Class-List.xlsx">
          Download Sample Template
        </a>
      </div>
    </div>
  );
}
