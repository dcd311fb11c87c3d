// What the desk is told once a ticket (or a provider request) is in: the vendor has it, or it waits here.
export function ticketOutcome(reply) {
  return reply.synced
    ? { kind: 'ok', text: `Sent to the support team. Reference ${reply.ticketRef}.` }
    : {
        kind: 'warn',
        text: `Queued: the support service could not be reached, so the ticket is kept on this PC and sent automatically once it can be. Reference ${reply.ticketRef}.`,
      };
}
