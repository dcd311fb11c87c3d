// Club settings: name and branding on receipts and reports, payment numbers, membership policy, the logo,
// the three business presets, and the program's version with its update check.
import { useState } from 'preact/hooks';
import { PresetsCard } from './presets_card.jsx';
import { SettingsForm } from './settings_form.jsx';
import { SoftwareUpdateCard } from './software_update_card.jsx';
import { ScreenHead } from '../../components/headings.jsx';

export function SettingsPage() {
  // A preset rewrites the stored settings, so the form starts again from them.
  const [generation, setGeneration] = useState(0);
  return (
    <div class="grid">
      <ScreenHead icon="fa-sliders" title="Settings" />
      <PresetsCard onApplied={() => setGeneration((n) => n + 1)} />
      <SettingsForm key={generation} />
      <SoftwareUpdateCard />
    </div>
  );
}
