// The three business presets: each fills the club name, branch, currency, alert window, colour, tagline and
// receipt footer in one step, keeping payment numbers, phone, address and logo. Those are the club's own
// words on every receipt, so the card first shows what would be replaced and asks.
import { Fragment } from 'preact';
import { useState } from 'preact/hooks';
import { applyPreset } from '../../api/club.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { useConfirmation } from '../../components/confirm_dialog.jsx';
import { Notice } from '../../components/notice.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { PRESETS } from '../../lib/vocabulary.js';
import { CardTitle } from '../../components/headings.jsx';

// The stored settings a preset overwrites, as the settings form labels them.
const REPLACED = [
  ['club_name', 'Club name'],
  ['branch_name', 'Branch'],
  ['tagline', 'Tagline'],
  ['receipt_footer', 'Receipt footer'],
  ['brand_color', 'Brand colour'],
  ['currency', 'Currency code'],
  ['expiry_alert_days', 'Expiry alert (days)'],
];

function ReplacedSettings({ preset, settings }) {
  return (
    <>
      <p>
        The <strong>{preset.name}</strong> preset replaces these saved club details:
      </p>
      <dl class="kv" aria-label="Details that will be replaced">
        {REPLACED.map(([key, label]) => (
          <Fragment key={key}>
            <dt>{label}</dt>
            <dd>{String(settings[key] ?? '') || '(empty)'}</dd>
          </Fragment>
        ))}
      </dl>
      <p class="small muted">
        Freezing is switched on. Payment numbers, tax PIN, phone, address and logo stay as they are. Unsaved
        changes in the club details form below are discarded.
      </p>
    </>
  );
}

export function PresetsCard({ onApplied }) {
  const { state, notify } = useClub();
  const [applying, setApplying] = useState('');
  const apply = useAction((preset) => applyPreset(preset));
  const confirmation = useConfirmation();

  const choose = async (preset) => {
    const agreed = await confirmation.ask({
      title: `Apply ${preset.name}?`,
      body: <ReplacedSettings preset={preset} settings={state.settings} />,
      confirmLabel: 'Replace club details',
      danger: true,
    });
    if (!agreed) return;
    setApplying(preset.id);
    const reply = await apply.run(preset.id);
    setApplying('');
    if (reply) {
      notify(`${preset.name} preset applied.`);
      onApplied?.(reply.settings);
    }
  };

  return (
    <section class="card" aria-labelledby="presets-title">
      <div class="card-head">
        <CardTitle icon="fa-wand-magic-sparkles" id="presets-title">
          Business presets
        </CardTitle>
      </div>
      <Notice kind="error">{apply.error}</Notice>
      <div class="grid cols-3">
        {PRESETS.map((preset) => {
          const current = state.settings.preset_type === preset.id;
          return (
            <div class={`card preset-card${current ? ' current' : ''}`} key={preset.id} data-preset={preset.id}>
              <h3>
                <span class="swatch" style={{ background: preset.color }} /> {preset.name}
              </h3>
              <p class="small muted">{preset.blurb}</p>
              <div class="btn-row">
                {current ? <span class="badge badge-ok">In use</span> : null}
                <BusyButton
                  type="button"
                  busy={applying === preset.id}
                  busyText="Applying…"
                  icon="fa-check"
                  className={`btn-sm${current ? ' btn-secondary' : ''}`}
                  disabled={!!applying}
                  onClick={() => choose(preset)}
                  aria-label={`Apply preset ${preset.name}`}
                >
                  {current ? 'Apply again' : 'Apply preset'}
                </BusyButton>
              </div>
            </div>
          );
        })}
      </div>
      {confirmation.dialog}
    </section>
  );
}
