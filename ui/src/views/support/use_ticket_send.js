// Sends a ticket (a provider request is a ticket too) and keeps what the desk is told once the server has
// it: sent with the vendor's reference, or queued on this PC. The earlier outcome goes as soon as the next
// send is asked for, so it is never read as the answer to the new one.
import { useState } from 'preact/hooks';
import { useAction } from '../../lib/club_context.js';
import { ticketOutcome } from './ticket_outcome.js';

// `sent` runs once the server has taken the ticket, for the form to clear what should not go twice.
export function useTicketSend(operation, sent) {
  const [outcome, setOutcome] = useState(null);
  const action = useAction(operation);

  const submit = async (event) => {
    event.preventDefault();
    setOutcome(null);
    const reply = await action.run();
    if (!reply) return;
    setOutcome(ticketOutcome(reply));
    sent();
  };

  return { submit, outcome, busy: action.busy, error: action.error };
}
