// Support: a ticket to the vendor's support team, the tickets sent from this PC and whether the vendor has
// each yet (tickets that could not go are resent in the background), and a request for a messaging
// provider the club needs. The sender starts out as the business in the business profile.
import { useEffect } from 'preact/hooks';
import { CardTitle, ScreenHead } from '../../components/headings.jsx';
import { Notice } from '../../components/notice.jsx';
import { useClub } from '../../lib/club_context.js';
import { reloadSuiteInfo, useSuiteInfo } from '../../lib/suite_info.js';
import { ProviderRequestForm } from './provider_request_form.jsx';
import { TicketForm } from './ticket_form.jsx';
import { TicketsTable } from './tickets_table.jsx';

export function SupportPage() {
  const { info, error } = useSuiteInfo();
  const { state } = useClub();
  useEffect(() => {
    reloadSuiteInfo();
  }, []);
  const profile = info?.businessProfile ?? {};
  const businessName = String(profile.name || state.settings?.club_name || '').trim();

  return (
    <div class="grid support">
      <ScreenHead icon="fa-headset" title="Support" />
      <div class="grid cols-main-side">
        <section class="card" aria-labelledby="ticket-title">
          <div class="card-head">
            <CardTitle icon="fa-life-ring" id="ticket-title">
              Ask the support team
            </CardTitle>
          </div>
          {info || error ? (
            <TicketForm
              startWith={{ name: businessName, email: profile.email ?? '', phone: profile.phone ?? '' }}
              afterSend={reloadSuiteInfo}
            />
          ) : (
            <p class="muted">Loading…</p>
          )}
        </section>
        <section class="card" aria-labelledby="provider-title">
          <div class="card-head">
            <CardTitle icon="fa-plug-circle-plus" id="provider-title">
              Ask for a provider
            </CardTitle>
          </div>
          <p class="muted small">
            Your SMS, e-mail or WhatsApp provider is not in the list? Tell us which one and we will add it.
          </p>
          <ProviderRequestForm businessName={businessName} afterSend={reloadSuiteInfo} />
        </section>
      </div>
      <section class="card" aria-labelledby="tickets-title">
        <div class="card-head">
          <CardTitle icon="fa-list-check" id="tickets-title">
            Tickets from this PC
          </CardTitle>
        </div>
        <Notice kind="error">{error}</Notice>
        <TicketsTable tickets={info?.tickets} loading={!info && !error} />
      </section>
    </div>
  );
}
