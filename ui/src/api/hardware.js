// The desk's printers, cash drawer and GSM modem, as the server finds and drives them.
import { postJson } from './client.js';

// Only the members given are sent: a missing printer name prints on the stored default printer (or the
// system's when none is stored), missing content prints the test page under the server's own title.
const given = (members) => Object.fromEntries(Object.entries(members).filter(([, value]) => String(value ?? '').trim()));

export const scanHardware = () => postJson('/api/zevaro/hardware/scan');
export const printOnPrinter = ({ printerName = '', title = '', content = '' } = {}) =>
  postJson('/api/zevaro/hardware/print', given({ printerName, title, content }));
export const openCashDrawer = (printerName = '') => postJson('/api/zevaro/hardware/cash-drawer', given({ printerName }));
