// The top-level integration settings the form edits, section by section. A secret names the members of
// the settings view that say whether it is set and how it is masked, and the save's flag that empties it;
// the team-sync passkey has no such flag, so it can be replaced but not cleared.
export const SECTIONS = [
  {
    id: 'payments',
    title: 'Merchant payments',
    icon: 'fa-credit-card',
    fields: [
      { key: 'paystackPublicKey', label: 'Paystack public key' },
      {
        key: 'paystackSecretKey',
        label: 'Paystack secret key',
        secret: { configured: 'paystackSecretConfigured', mask: 'paystackSecretMask', clear: 'clearPaystackSecret' },
      },
      { key: 'paystackCurrency', label: 'Paystack currency', hint: 'KES for M-Pesa', maxLength: 3 },
      { key: 'paypalClientId', label: 'PayPal client ID' },
      {
        key: 'paypalClientSecret',
        label: 'PayPal secret',
        secret: { configured: 'paypalSecretConfigured', mask: 'paypalSecretMask', clear: 'clearPaypalSecret' },
      },
      {
        key: 'paypalMode',
        label: 'PayPal account',
        options: [
          { value: 'live', label: 'Live' },
          { value: 'sandbox', label: 'Sandbox (testing)' },
        ],
      },
    ],
  },
  {
    id: 'mspace',
    title: 'MSpace bulk SMS',
    icon: 'fa-comment-sms',
    fields: [
      { key: 'mspaceUsername', label: 'MSpace username' },
      {
        key: 'mspaceApiKey',
        label: 'MSpace API key',
        secret: { configured: 'mspaceApiKeyConfigured', mask: 'mspaceApiKeyMask', clear: 'clearMspaceApiKey' },
      },
      { key: 'mspaceSenderId', label: 'Sender ID' },
      {
        key: 'mspaceMethod',
        label: 'Request form',
        options: [
          { value: 'POST_JSON', label: 'POST with JSON (usual)' },
          { value: 'POST_XML', label: 'POST with XML' },
          { value: 'GET', label: 'GET' },
        ],
      },
      {
        key: 'mspaceEndpoint',
        label: 'Send address',
        hint: "Leave blank for MSpace's own address",
        inputMode: 'url',
        wide: true,
      },
      {
        key: 'defaultSmsChannel',
        label: 'Bulk SMS goes out through',
        options: [
          { value: 'mspace', label: 'MSpace' },
          { value: 'modem', label: 'The GSM modem on this PC' },
        ],
      },
    ],
  },
  {
    id: 'hardware',
    title: 'Printer and GSM modem',
    icon: 'fa-print',
    fields: [
      { key: 'defaultPrinter', label: 'Default printer', hint: 'The printer queue receipts go to' },
      { key: 'modemPort', label: 'Modem port', hint: 'For example /dev/ttyUSB0' },
      { key: 'modemImei', label: 'Modem IMEI', inputMode: 'numeric' },
      { key: 'modemModel', label: 'Modem model' },
      { key: 'simNetwork', label: 'SIM network' },
    ],
  },
  {
    id: 'sync',
    title: 'Team cloud sync',
    icon: 'fa-cloud',
    fields: [
      { key: 'syncRoomCode', label: 'Room code', hint: 'The same code on every desk of the team' },
      { key: 'syncPasskey', label: 'Room passkey', secret: { configured: 'syncPasskeyConfigured' } },
      { key: 'cloudSyncEnabled', label: 'Sync this desk with the team', check: true },
    ],
  },
  {
    id: 'alerts',
    title: 'Desktop alerts',
    icon: 'fa-bell',
    fields: [{ key: 'notificationsEnabled', label: 'Show alerts on this PC as desktop notifications', check: true }],
  },
];
