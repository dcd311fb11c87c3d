// The provider of one messaging channel and the settings that provider reads. Choosing another provider
// starts its settings blank (the stored ones belong to the stored provider); choosing the stored one again
// brings them back.
import { SelectField, TextField } from '../../../components/field.jsx';
import { channelDraft, memberSecretStatus } from './integrations_draft.js';
import { isSecretMember, providerOf, providerOptions } from './providers.js';
import { SecretField } from './secret_field.jsx';

export function ChannelSettings({ channel, draft, view, onDraft }) {
  const provider = providerOf(channel, draft.provider);
  const setMember = (member) => (value) => onDraft({ ...draft, config: { ...draft.config, [member]: value } });

  return (
    <fieldset class="channel-settings">
      <legend>{channel.title}</legend>
      <div class="form-grid">
        <SelectField
          label={`${channel.title} provider`}
          value={draft.provider}
          onValue={(value) => onDraft(channelDraft(channel, value, view))}
          options={providerOptions(channel, draft.provider)}
          className="span-all"
        />
        {provider.fields.map(({ member, label, hint, type, inputMode }) =>
          isSecretMember(member) ? (
            <SecretField
              key={`${draft.provider}-${member}`}
              label={`${provider.label} ${label}`}
              hint={hint}
              status={memberSecretStatus(channel, draft.provider, member, view)}
              value={draft.config[member]}
              onValue={setMember(member)}
            />
          ) : (
            <TextField
              key={`${draft.provider}-${member}`}
              label={`${provider.label} ${label}`}
              hint={hint}
              type={type}
              inputMode={inputMode}
              value={draft.config[member]}
              onValue={setMember(member)}
              autocomplete="off"
              spellcheck={false}
            />
          ),
        )}
      </div>
    </fieldset>
  );
}
