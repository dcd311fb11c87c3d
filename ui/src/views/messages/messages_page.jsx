// Messages: one SMS, e-mail or WhatsApp message to a member or anyone else, and the SMS log below it, loaded
// again after every send so the desk sees at once how the provider or the modem took it. Sending needs the
// Create or Edit permission, as the server's gate does; the log is shown to anyone who opens the screen. The
// renewal reminders have their own card below.
import { useEffect } from 'preact/hooks';
import { CardTitle, ScreenHead } from '../../components/headings.jsx';
import { Notice } from '../../components/notice.jsx';
import { usePermission } from '../../lib/staff_context.js';
import { startingChannel } from '../../lib/send_message.js';
import { reloadSuiteInfo, useSuiteInfo } from '../../lib/suite_info.js';
import { MessageForm } from '../../components/message_form.jsx';
import { RemindersCard } from './reminders_card.jsx';
import { SmsLog } from './sms_log.jsx';

export function MessagesPage() {
  const { info, error } = useSuiteInfo();
  const canSend = usePermission('canCreate') || usePermission('canEdit');
  useEffect(() => {
    reloadSuiteInfo();
  }, []);

  return (
    <div class="grid messages">
      <ScreenHead icon="fa-paper-plane" title="Messages" />
      <section class="card" aria-labelledby="compose-title">
        <div class="card-head">
          <CardTitle icon="fa-pen-to-square" id="compose-title">
            New message
          </CardTitle>
        </div>
        {canSend ? null : <Notice kind="info">Sending messages needs the Create or Edit permission.</Notice>}
        {info || error ? (
          <MessageForm
            label="New message"
            startChannel={startingChannel(info?.integrations)}
            canSend={canSend}
            afterSend={reloadSuiteInfo}
          />
        ) : (
          <p class="muted">Loading the message settings…</p>
        )}
      </section>
      <section class="card" aria-labelledby="sms-log-title">
        <div class="card-head">
          <CardTitle icon="fa-list-check" id="sms-log-title">
            SMS log
          </CardTitle>
        </div>
        <Notice kind="error">{error}</Notice>
        <SmsLog entries={info?.smsLogs} loading={!info && !error} />
      </section>
      <RemindersCard />
    </div>
  );
}
