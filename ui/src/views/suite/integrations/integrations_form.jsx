// The integration settings: merchant payment keys, the MSpace account, the messaging providers, the printer
// and modem, team sync and desktop alerts, saved together. The form starts from the masked settings view;
// after a save it starts again from the view the server then gives, so a typed credential is gone from the
// page and only its mask shows. Staff without the Settings permission see the settings and cannot change them.
import { useState } from 'preact/hooks';
import { saveIntegrations } from '../../../api/suite.js';
import { FormFooter } from '../../../components/form_footer.jsx';
import { CardTitle } from '../../../components/headings.jsx';
import { useAction, useClub } from '../../../lib/club_context.js';
import { reloadSuiteInfo } from '../../../lib/suite_info.js';
import { useUnsavedGuard } from '../../../lib/use_unsaved_guard.js';
import { ChannelSettings } from './channel_settings.jsx';
import { SECTIONS } from './integration_fields.js';
import { draftOf, integrationsBody, topSecretStatus } from './integrations_draft.js';
import { CHANNELS } from './providers.js';
import { SettingField } from './setting_field.jsx';
import { TestNotification } from './test_notification.jsx';

const MESSAGING = { id: 'messaging', title: 'Messaging providers', icon: 'fa-paper-plane' };
// The cards top to bottom: the messaging providers after the MSpace account they may fall back on.
const LAYOUT = SECTIONS.flatMap((section) => (section.id === 'mspace' ? [section, MESSAGING] : [section]));

function CardFooter({ section, view }) {
  if (section.id === 'alerts') return <TestNotification />;
  if (section.id === 'sync' && view.lastCloudSyncAt) {
    return <p class="small muted">Last synced {view.lastCloudSyncAt}</p>;
  }
  return null;
}

function SettingsCard({ section, disabled, gridClass = 'form-grid', children, extra }) {
  return (
    <section class="card" aria-labelledby={`integrations-${section.id}`}>
      <div class="card-head">
        <CardTitle icon={section.icon} id={`integrations-${section.id}`}>
          {section.title}
        </CardTitle>
      </div>
      <fieldset class={`plain-fieldset ${gridClass}`} disabled={disabled}>
        {children}
      </fieldset>
      {extra}
    </section>
  );
}

export function IntegrationsForm({ view, canChange, onSaved }) {
  const { notify } = useClub();
  const [initial] = useState(() => draftOf(view));
  const [draft, setDraft] = useState(initial);
  useUnsavedGuard(canChange && JSON.stringify(draft) !== JSON.stringify(initial));
  const save = useAction(async () => {
    const reply = await saveIntegrations(integrationsBody(draft, initial));
    await reloadSuiteInfo();
    return reply;
  });

  const setValue = (key) => (value) =>
    setDraft((current) => ({ ...current, values: { ...current.values, [key]: value } }));
  const setChannel = (id) => (value) =>
    setDraft((current) => ({ ...current, channels: { ...current.channels, [id]: value } }));

  const submit = async (event) => {
    event.preventDefault();
    const reply = await save.run();
    if (reply) {
      notify(reply.message);
      onSaved();
    }
  };

  const card = (section) =>
    section === MESSAGING ? (
      <SettingsCard key={section.id} section={section} disabled={!canChange} gridClass="channels-grid">
        {CHANNELS.map((channel) => (
          <ChannelSettings
            key={channel.id}
            channel={channel}
            draft={draft.channels[channel.id]}
            view={view}
            onDraft={setChannel(channel.id)}
          />
        ))}
      </SettingsCard>
    ) : (
      <SettingsCard
        key={section.id}
        section={section}
        disabled={!canChange}
        extra={<CardFooter section={section} view={view} />}
      >
        {section.fields.map((field) => (
          <SettingField
            key={field.key}
            field={field}
            value={draft.values[field.key]}
            onValue={setValue(field.key)}
            secretStatus={field.secret ? topSecretStatus(field, view) : null}
          />
        ))}
      </SettingsCard>
    );

  return (
    <form class="grid" onSubmit={submit} aria-label="Integration settings">
      {LAYOUT.map(card)}
      {canChange ? (
        <div class="card save-bar">
          <FormFooter action={save} label="Save integrations" icon="fa-floppy-disk" />
        </div>
      ) : null}
    </form>
  );
}
