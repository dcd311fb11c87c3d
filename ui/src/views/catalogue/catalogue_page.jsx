// The catalogue: memberships, day passes, PT packages and supplements with their prices and stock. Items are
// never deleted; an inactive item disappears from the desk's choices.
import { useState } from 'preact/hooks';
import { EmptyRow } from '../../components/empty_row.jsx';
import { useClub } from '../../lib/club_context.js';
import { formatMoney } from '../../lib/format.js';
import { LOW_STOCK_LEVEL, PLAN_CATEGORIES, STOCKED_CATEGORY } from '../../lib/vocabulary.js';
import { PlanForm } from './plan_form.jsx';
import { CardTitle, ScreenHead } from '../../components/headings.jsx';
import { ActionsHeader, RowButton } from '../../components/row_button.jsx';

export function CataloguePage() {
  const { state, currency } = useClub();
  const [editing, setEditing] = useState(null);
  const [category, setCategory] = useState('');
  const shown = state.plans.filter((plan) => !category || plan.category === category);

  return (
    <div class="grid">
      <ScreenHead icon="fa-tags" title="Plans & stock" />
      <div class="grid cols-main-side">
        <section class="card" aria-labelledby="catalogue-title">
          <div class="card-head">
            <CardTitle icon="fa-list" id="catalogue-title">
              Catalogue
            </CardTitle>
            <div class="chips" role="group" aria-label="Filter by category">
              <button type="button" class="chip" aria-pressed={!category} onClick={() => setCategory('')}>
                All
              </button>
              {PLAN_CATEGORIES.map((name) => (
                <button
                  type="button"
                  class="chip"
                  aria-pressed={category === name}
                  onClick={() => setCategory(name)}
                  key={name}
                >
                  {name}
                </button>
              ))}
            </div>
          </div>
          <div class="table-wrap">
            <table class="data stack" aria-label="Catalogue">
              <thead>
                <tr>
                  <th>Name</th>
                  <th>Category</th>
                  <th class="num hide-sm">Days</th>
                  <th class="num">Price</th>
                  <th class="num">Stock</th>
                  <th>State</th>
                  <ActionsHeader />
                </tr>
              </thead>
              <tbody>
                {shown.length === 0 ? (
                  <EmptyRow columns={7}>Nothing in the catalogue yet: add the first plan.</EmptyRow>
                ) : null}
                {shown.map((plan) => {
                  const stocked = plan.category === STOCKED_CATEGORY;
                  const low = stocked && plan.active && plan.stock_qty <= LOW_STOCK_LEVEL;
                  return (
                    <tr key={plan.id} class={low ? 'row-low' : ''}>
                      <td>
                        <strong>{plan.name}</strong>
                      </td>
                      <td>{plan.category}</td>
                      <td class="num hide-sm">{plan.duration_days || '—'}</td>
                      <td class="num">{formatMoney(plan.price, currency)}</td>
                      <td class={stocked ? 'num' : 'num phone-skip'} data-label="Stock">
                        {stocked ? plan.stock_qty : '—'}
                        {low ? (
                          <div class="small" style="color:var(--warn)">
                            low
                          </div>
                        ) : null}
                      </td>
                      <td>
                        {plan.active ? <span class="badge badge-ok">Active</span> : <span class="badge">Inactive</span>}
                      </td>
                      <td class="actions">
                        <RowButton
                          icon="fa-pen"
                          label="Edit"
                          onClick={() => setEditing(plan)}
                          aria-label={`Edit ${plan.name}`}
                        />
                      </td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
          </div>
        </section>
        <PlanForm key={editing?.id ?? 'new'} plan={editing} onDone={() => setEditing(null)} />
      </div>
    </div>
  );
}
