// Sends a test alert: the server logs it in the alert list (the header's bell) and shows it as a desktop
// notification where this PC can. The list is loaded again at once, so the bell shows it.
import { useState } from 'preact/hooks';
import { sendTestNotification } from '../../../api/suite.js';
import { BusyButton } from '../../../components/busy_button.jsx';
import { Notice } from '../../../components/notice.jsx';
import { useAction } from '../../../lib/club_context.js';
import { reloadSuiteInfo } from '../../../lib/suite_info.js';

export function TestNotification() {
  const [result, setResult] = useState('');
  const send = useAction(async () => {
    const reply = await sendTestNotification();
    await reloadSuiteInfo();
    return reply;
  });

  const run = async () => {
    setResult('');
    const reply = await send.run();
    if (reply) setResult(reply.message);
  };

  return (
    <div class="test-notification">
      <BusyButton type="button" className="btn-secondary" icon="fa-bell" busy={send.busy} busyText="Sending…" onClick={run}>
        Send test notification
      </BusyButton>
      <Notice kind="ok">{result}</Notice>
      <Notice kind="error">{send.error}</Notice>
    </div>
  );
}
