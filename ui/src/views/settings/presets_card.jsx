// The three business presets: each fills the club name, branch, currency, alert window, colour, tagline and
// receipt footer in one step, keeping payment numbers, phone, address and logo.
import { useState } from 'preact/hooks';
import { applyPreset } from '../../api/club.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { Notice } from '../../components/notice.jsx';
import { useAction, useClub } from '../../lib/club_context.js';
import { PRESETS } from '../../lib/vocabulary.js';
import { CardTitle } from '../../components/headings.jsx';

export function PresetsCard({ onApplied }) {
  const { state, notify } = useClub();
  const [applying, setApplying] = useState('');
  const apply = useAction((preset) => applyPreset(preset));

  const choose = async (preset) => {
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
    </section>
  );
}
