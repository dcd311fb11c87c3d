// The latest PT sessions; scheduled ones can be marked completed or cancelled (a cancelled session no longer
// counts towards the trainer's payout), the cancellation with the fee refunded when the account may.
import { useState } from 'preact/hooks';
import { savePtSession } from '../../api/club.js';
import { StatusBadge } from '../../components/badge.jsx';
import { EmptyRow } from '../../components/empty_row.jsx';
import { Notice } from '../../components/notice.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { CardTitle } from '../../components/headings.jsx';
import { ActionsHeader, RowButton } from '../../components/row_button.jsx';
import { CancelSessionDialog } from './cancel_session_dialog.jsx';

export function SessionsTable() {
  const { state, currency, notify } = useClub();
  const [working, setWorking] = useState('');
  const [cancelling, setCancelling] = useState(null);
  const update = useAction((session, status) => savePtSession({ id: session.id, status }));

  const mark = async (session, status) => {
    setWorking(`${session.id}:${status}`);
    const reply = await update.run(session, status);
    setWorking('');
    if (reply) notify(`Session of ${session.member_name} marked ${reply.session.status.toLowerCase()}.`);
  };
  const spinner = (session, status) => working === `${session.id}:${status}`;

  return (
    <section class="card" aria-labelledby="sessions-title">
      <div class="card-head">
        <CardTitle icon="fa-calendar-days" id="sessions-title">
          PT sessions
        </CardTitle>
      </div>
      <Notice kind="error">{update.error}</Notice>
      <div class="table-wrap">
        <table class="data stack" aria-label="PT sessions">
          <thead>
            <tr>
              <th>Date</th>
              <th>Client</th>
              <th class="hide-sm">Trainer</th>
              <th class="num">Fee</th>
              <th class="num hide-sm">Trainer cut</th>
              <th>Status</th>
              <ActionsHeader />
            </tr>
          </thead>
          <tbody>
            {state.pt_sessions.length === 0 ? <EmptyRow columns={7}>No PT sessions booked yet.</EmptyRow> : null}
            {state.pt_sessions.map((session) => (
              <tr key={session.id}>
                <td class="nowrap">{session.session_date}</td>
                <td>
                  <strong>{session.member_name}</strong>
                  {session.notes ? <div class="small muted">{session.notes}</div> : null}
                </td>
                <td class="hide-sm">{session.trainer_name}</td>
                <td class="num">{formatMoney(session.fee, currency)}</td>
                <td class="num hide-sm">{formatMoney(session.trainer_cut, currency)}</td>
                <td>
                  <StatusBadge value={session.status} />
                </td>
                <td class="actions">
                  {session.status === 'Scheduled' ? (
                    <>
                      <RowButton
                        icon="fa-check"
                        spin={spinner(session, 'Completed')}
                        label="Completed"
                        className=""
                        disabled={!!working}
                        onClick={() => mark(session, 'Completed')}
                        aria-label={`Mark session of ${session.member_name} completed`}
                      />
                      <RowButton
                        icon="fa-ban"
                        label="Cancel"
                        disabled={!!working}
                        onClick={() => setCancelling(session)}
                        aria-label={`Cancel session of ${session.member_name}`}
                      />
                    </>
                  ) : null}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {cancelling ? <CancelSessionDialog session={cancelling} onClose={() => setCancelling(null)} /> : null}
    </section>
  );
}
