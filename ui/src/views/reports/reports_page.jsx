// Reports: the four management reports over a date window, previewed here as the server renders them and
// downloaded as CSV, spreadsheet (.xls) or Excel workbook (.xlsx).
import { useEffect, useRef, useState } from 'preact/hooks';
import { apiUrl } from '../../api/client.js';
import { fetchReportPreview } from '../../api/club.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { TextField } from '../../components/field.jsx';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { daysFromToday, todayIso } from '../../lib/format.js';
import { REPORT_KINDS } from '../../lib/vocabulary.js';
import { ReportSummary } from './report_summary.jsx';
import { ScreenHead } from '../../components/headings.jsx';

const DOWNLOADS = [
  { route: '/api/export/csv', label: 'CSV', icon: 'fa-file-csv' },
  { route: '/api/export/excel', label: 'Spreadsheet (.xls)', icon: 'fa-file-excel' },
  { route: '/api/export/xlsx', label: 'Excel workbook (.xlsx)', icon: 'fa-file-excel' },
];

const ISO_DAY = /^\d{4}-\d{2}-\d{2}$/;

// A window that ends before it starts matches nothing: the server would answer with a report of zeros that
// looks like a quiet month. Only the reports that use the window are held back.
function windowProblem(report, from, to) {
  if (!report.usesWindow || !ISO_DAY.test(from) || !ISO_DAY.test(to) || from <= to) return '';
  return `The From date (${from}) is after the To date (${to}). Choose a From date on or before the To date.`;
}

export function ReportsPage() {
  const [kind, setKind] = useState('revenue');
  const [from, setFrom] = useState(() => daysFromToday(-30));
  const [to, setTo] = useState(todayIso);
  const [preview, setPreview] = useState(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const frame = useRef(null);
  const current = REPORT_KINDS.find((report) => report.id === kind);
  const problem = windowProblem(current, from, to);

  const load = async (wanted = kind) => {
    if (windowProblem(REPORT_KINDS.find((report) => report.id === wanted), from, to)) {
      setPreview(null);
      return;
    }
    setBusy(true);
    setError('');
    try {
      setPreview(await fetchReportPreview(wanted, from, to));
    } catch (failure) {
      setError(failure.message);
    } finally {
      setBusy(false);
    }
  };
  useEffect(() => {
    load(kind);
  }, [kind]);

  const printPreview = () => {
    frame.current.contentWindow.focus();
    frame.current.contentWindow.print();
  };

  return (
    <div class="grid">
      <ScreenHead icon="fa-chart-column" title="Reports" />
      <section class="card">
        <div class="tabs" role="tablist" aria-label="Report">
          {REPORT_KINDS.map((report) => (
            <button
              type="button"
              role="tab"
              class="tab"
              aria-selected={kind === report.id}
              onClick={() => setKind(report.id)}
              key={report.id}
            >
              <Icon name={report.icon} /> {report.label}
            </button>
          ))}
        </div>
        <form
          class="inline-fields"
          aria-label="Report window"
          onSubmit={(event) => {
            event.preventDefault();
            load();
          }}
        >
          <TextField label="From" type="date" value={from} onValue={setFrom} />
          <TextField label="To" type="date" value={to} onValue={setTo} />
          <BusyButton busy={busy} icon="fa-eye" busyText="Loading…">
            Preview
          </BusyButton>
        </form>
        {problem ? (
          <div style="margin-top:0.5rem">
            <Notice kind="error" className="window-problem">
              {problem}
            </Notice>
          </div>
        ) : null}
        {!current.usesWindow ? (
          <p class="small muted" style="margin-top:0.5rem">
            This report lists every flagged member, whatever the window.
          </p>
        ) : null}
        <div class="btn-row" style="margin-top:0.8rem" aria-label="Downloads">
          {DOWNLOADS.map((download) => (
            <a
              class="btn btn-secondary"
              href={problem ? undefined : apiUrl(download.route, { type: kind, from, to })}
              aria-disabled={problem ? 'true' : undefined}
              download
              key={download.route}
            >
              <Icon name={download.icon} />
              <span>{download.label}</span>
            </a>
          ))}
          <button type="button" class="btn btn-ghost" onClick={printPreview} disabled={!preview}>
            <Icon name="fa-print" />
            <span>Print preview</span>
          </button>
        </div>
      </section>
      <Notice kind="error">{error}</Notice>
      {preview ? (
        <>
          <ReportSummary preview={preview} />
          <section class="card report-scroll" aria-label="Report preview">
            <iframe
              ref={frame}
              class="report-frame"
              title={preview.title}
              srcdoc={preview.html}
              sandbox="allow-same-origin allow-modals"
              onLoad={(event) => fitFrame(event.currentTarget)}
            />
          </section>
        </>
      ) : null}
    </div>
  );
}

// The preview is a whole document of its own; the frame grows to it so the page scrolls, not the frame.
function fitFrame(element) {
  const height = element.contentDocument?.documentElement?.scrollHeight;
  if (height) element.style.height = `${height + 8}px`;
}
