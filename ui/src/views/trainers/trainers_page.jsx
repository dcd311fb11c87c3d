// Personal training: the trainers with their commission and totals, session booking, and the sessions list.
import { useState } from 'preact/hooks';
import { EmptyRow } from '../../components/empty_row.jsx';
import { Icon } from '../../components/icon.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { BookSessionForm } from './book_session_form.jsx';
import { SessionsTable } from './sessions_table.jsx';
import { TrainerForm } from './trainer_form.jsx';
import { CardTitle, ScreenHead } from '../../components/headings.jsx';
import { ActionsHeader, RowButton } from '../../components/row_button.jsx';

export function TrainersPage() {
  const { state, currency } = useClub();
  const [editing, setEditing] = useState(null);
  const money = (value) => formatMoney(value, currency);

  return (
    <div class="grid">
      <ScreenHead icon="fa-dumbbell" title="Trainers & PT sessions" />
      <div class="grid cols-main-side">
        <section class="card" aria-labelledby="trainers-title">
          <div class="card-head">
            <CardTitle icon="fa-user-tie" id="trainers-title">
              Trainers
            </CardTitle>
            <button type="button" class="btn btn-sm" onClick={() => setEditing({})}>
              <Icon name="fa-user-plus" />
              <span>New trainer</span>
            </button>
          </div>
          <div class="table-wrap">
            <table class="data stack" aria-label="Trainers">
              <thead>
                <tr>
                  <th>Trainer</th>
                  <th class="num">Commission</th>
                  <th class="num hide-sm">Sessions</th>
                  <th class="num hide-sm">Gross fees</th>
                  <th class="num">Earned</th>
                  <ActionsHeader />
                </tr>
              </thead>
              <tbody>
                {state.trainers.length === 0 ? (
                  <EmptyRow columns={6}>No trainers yet: add the first one.</EmptyRow>
                ) : null}
                {state.trainers.map((trainer) => (
                  <tr key={trainer.id}>
                    <td>
                      <strong>{trainer.full_name}</strong>
                      {!trainer.active ? (
                        <span class="badge" style="margin-left:0.4rem">
                          Inactive
                        </span>
                      ) : null}
                      <div class="small muted">
                        {trainer.specialty}
                        {trainer.phone ? ` · ${trainer.phone}` : ''}
                      </div>
                    </td>
                    <td class="num" data-label="Commission">
                      {trainer.commission_pct}%
                    </td>
                    <td class="num hide-sm">{trainer.sessions_count}</td>
                    <td class="num hide-sm">{money(trainer.gross_fees)}</td>
                    <td class="num" data-label="Earned">
                      {money(trainer.total_commission)}
                    </td>
                    <td class="actions">
                      <RowButton
                        icon="fa-pen"
                        label="Edit"
                        onClick={() => setEditing(trainer)}
                        aria-label={`Edit ${trainer.full_name}`}
                      />
                    </td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </section>
        <BookSessionForm />
      </div>
      <SessionsTable />
      {editing ? <TrainerForm trainer={editing.id ? editing : null} onDone={() => setEditing(null)} /> : null}
    </div>
  );
}
