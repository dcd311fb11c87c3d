// Day-end: the owner's cash-up for one day (today unless another is picked), printed on one A4 page or
// downloaded as CSV for the books.
import { useEffect, useState } from 'preact/hooks';
import { cashUpExportUrl, fetchCashUp } from '../../api/money.js';
import { TextField } from '../../components/field.jsx';
import { ScreenHead } from '../../components/headings.jsx';
import { Icon } from '../../components/icon.jsx';
import { Notice } from '../../components/notice.jsx';
import { useClub } from '../../lib/club_context.js';
import { todayIso } from '../../lib/format.js';
import { usePermission } from '../../lib/staff_context.js';
import { useLatestReply } from '../../lib/use_latest_reply.js';
import { DayEndReport } from './dayend_report.jsx';

const ISO_DAY = /^\d{4}-\d{2}-\d{2}$/;
// While this screen is open a print from the browser prints the report alone (see dayend.css).
const PRINT_CLASS = 'printing-dayend';

export function DayEndPage() {
  const { state, revision } = useClub();
  const [date, setDate] = useState(todayIso);
  const mayExport = usePermission('canExport');
  const wanted = ISO_DAY.test(date) ? date : '';
  const { reply, error, loading } = useLatestReply(
    () => (wanted ? fetchCashUp(wanted) : Promise.resolve(null)),
    `${wanted}|${revision}`,
  );
  const cashUp = reply?.date === wanted ? reply : null;

  useEffect(() => {
    document.body.classList.add(PRINT_CLASS);
    return () => document.body.classList.remove(PRINT_CLASS);
  }, []);

  return (
    <div class="grid dayend">
      <ScreenHead icon="fa-scale-balanced" title="Day-end" />
      <section class="card dayend-controls" aria-label="Day to show">
        <div class="inline-fields">
          <TextField label="Day" type="date" value={date} onValue={setDate} max={todayIso()} />
          <button
            type="button"
            class="btn btn-secondary"
            onClick={() => setDate(todayIso())}
            disabled={date === todayIso()}
          >
            <Icon name="fa-calendar-day" />
            <span>Today</span>
          </button>
          <button type="button" class="btn" onClick={() => window.print()} disabled={!cashUp}>
            <Icon name="fa-print" />
            <span>Print (A4)</span>
          </button>
          {mayExport ? (
            <a
              class="btn btn-secondary"
              href={wanted ? cashUpExportUrl(wanted) : undefined}
              aria-disabled={wanted ? undefined : 'true'}
              download
            >
              <Icon name="fa-file-csv" />
              <span>Export CSV</span>
            </a>
          ) : null}
        </div>
      </section>
      <Notice kind="error">{error}</Notice>
      {cashUp ? (
        <DayEndReport cashUp={cashUp} club={state.settings} />
      ) : (
        <p class="muted">{loading ? 'Adding up the day…' : 'Pick a day to see its figures.'}</p>
      )}
    </div>
  );
}
