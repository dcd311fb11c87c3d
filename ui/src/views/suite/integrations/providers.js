// The messaging providers the integration settings accept, per channel, with the configuration members
// each one reads when it sends. The save stores the configuration object as sent, so the form sends the
// chosen provider's members only.

// Members that hold a credential: the settings view never carries them in clear, only whether each is set
// and its mask.
const SECRET_MEMBERS = ['apiKey', 'apiSecret', 'authToken', 'accessToken'];
export const isSecretMember = (member) => SECRET_MEMBERS.includes(member);

const EMAIL_FIELDS = [
  { member: 'apiKey', label: 'API key' },
  { member: 'fromEmail', label: 'From e-mail', inputMode: 'email' },
  { member: 'fromName', label: 'From name', hint: 'The program name when blank' },
];
const TWILIO_FIELDS = [
  { member: 'accountSid', label: 'Account SID' },
  { member: 'authToken', label: 'Auth token' },
  { member: 'fromNumber', label: 'From number', type: 'tel' },
];

export const CHANNELS = [
  {
    id: 'sms',
    title: 'SMS',
    providerKey: 'smsProvider',
    configKey: 'smsProviderConfig',
    fallback: 'mspace',
    providers: [
      { value: 'mspace', label: 'MSpace bulk SMS (account above)', fields: [] },
      {
        value: 'africastalking',
        label: "Africa's Talking",
        fields: [
          { member: 'username', label: 'Username', hint: '"sandbox" sends through the test service' },
          { member: 'apiKey', label: 'API key' },
          { member: 'senderId', label: 'Sender ID', hint: 'Optional' },
        ],
      },
      { value: 'twilio', label: 'Twilio', fields: TWILIO_FIELDS },
      {
        value: 'vonage',
        label: 'Vonage',
        fields: [
          { member: 'apiKey', label: 'API key' },
          { member: 'apiSecret', label: 'API secret' },
          { member: 'senderId', label: 'Sender ID', hint: 'The program name when blank' },
        ],
      },
      {
        value: 'clicksend',
        label: 'ClickSend',
        fields: [
          { member: 'username', label: 'Username' },
          { member: 'apiKey', label: 'API key' },
        ],
      },
    ],
  },
  {
    id: 'email',
    title: 'E-mail',
    providerKey: 'emailProvider',
    configKey: 'emailProviderConfig',
    fallback: 'resend',
    providers: [
      { value: 'resend', label: 'Resend', fields: EMAIL_FIELDS },
      { value: 'sendgrid', label: 'SendGrid', fields: EMAIL_FIELDS },
      { value: 'brevo', label: 'Brevo', fields: EMAIL_FIELDS },
      { value: 'mailgun', label: 'Mailgun', fields: [...EMAIL_FIELDS, { member: 'domain', label: 'Mailgun domain' }] },
      { value: 'postmark', label: 'Postmark', fields: EMAIL_FIELDS },
    ],
  },
  {
    id: 'wa',
    title: 'WhatsApp',
    providerKey: 'waProvider',
    configKey: 'waProviderConfig',
    fallback: 'direct_wa',
    providers: [
      { value: 'direct_wa', label: 'WhatsApp on this PC (no account)', fields: [] },
      {
        value: 'meta_cloud',
        label: 'Meta WhatsApp Cloud API',
        fields: [
          { member: 'phoneNumberId', label: 'Phone number ID' },
          { member: 'accessToken', label: 'Access token' },
        ],
      },
      { value: 'twilio_wa', label: 'Twilio WhatsApp', fields: TWILIO_FIELDS },
      {
        value: 'ultramsg',
        label: 'UltraMsg',
        fields: [
          { member: 'instanceUrl', label: 'Instance link', inputMode: 'url' },
          { member: 'accessToken', label: 'Access token' },
        ],
      },
    ],
  },
];

// A provider stored by some other means than this form keeps its name in the list, with no fields to edit.
export function providerOf(channel, value) {
  return channel.providers.find((provider) => provider.value === value) ?? { value, label: value, fields: [] };
}

export function providerOptions(channel, current) {
  const known = channel.providers.some((provider) => provider.value === current);
  return [...channel.providers, ...(known ? [] : [providerOf(channel, current)])];
}
