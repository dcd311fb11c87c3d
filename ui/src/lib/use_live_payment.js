// Watches one live payment from the start call to the provider's answer, and records the sale exactly once.
//
// Every start takes a new attempt number; Cancel, a timeout, a decline, a confirmation and leaving the form
// move the number on, so a reply still in flight for an older attempt changes nothing. The references whose
// sale was handed over are kept besides: a verify that keeps answering "paid" can never record twice. And
// while one payment is under way no other starts: two quick presses come before the page has redrawn, so
// that guard is a ref, not the shown state.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { openInBrowser } from '../api/merchant.js';
import { LIVE_METHODS, checkLivePayment, startLivePayment } from './live_payments.js';

const POLL_MS = 3000;
const WAIT_LIMIT_MS = 120_000;
const IDLE = { phase: 'idle' };

// The provider's checkout page opens in this PC's browser; where the program cannot open it, in a new tab.
async function openCheckout(url) {
  try {
    await openInBrowser(url);
  } catch {
    window.open(url, '_blank', 'noopener');
  }
}

// A refusal the provider will repeat (no key saved, a missing reference) ends the wait; an unreachable
// server or provider only skips one look.
const passing = (failure) => !failure.status || failure.status >= 500;

export function useLivePayment() {
  const [view, setView] = useState(IDLE);
  const attempt = useRef(0);
  const handedOver = useRef(new Set());
  const timer = useRef(0);
  const running = useRef(false);

  const halt = () => {
    attempt.current += 1;
    clearTimeout(timer.current);
    running.current = false;
  };
  useEffect(() => halt, []);

  const stopWith = (kind, message) => {
    halt();
    setView({ phase: 'stopped', kind, message });
  };

  // onPaid(reference, recordedMethod) records the sale and answers whether it was recorded.
  const start = useCallback(async ({ method, amount, phone, description, onPaid }) => {
    const live = LIVE_METHODS[method];
    if (running.current) return;
    halt();
    running.current = true;
    const id = attempt.current;
    const current = () => id === attempt.current;
    setView({ phase: 'starting', provider: live.provider });
    let started;
    try {
      started = await startLivePayment(method, { amount, phone, description });
    } catch (failure) {
      if (current()) stopWith('error', failure.message);
      return;
    }
    if (!current()) return;
    const { reference, message, checkoutUrl } = started;
    setView({ phase: 'waiting', provider: live.provider, message, reference, checkoutUrl });
    if (checkoutUrl) openCheckout(checkoutUrl);
    const deadline = Date.now() + WAIT_LIMIT_MS;

    const look = async () => {
      if (!current()) return;
      let outcome;
      try {
        outcome = await checkLivePayment(method, reference);
      } catch (failure) {
        if (!current()) return;
        if (!passing(failure)) {
          stopWith('error', `${failure.message} Nothing was recorded.`);
          return;
        }
        outcome = { state: 'waiting' };
      }
      if (!current()) return;
      if (outcome.state === 'paid') {
        if (handedOver.current.has(reference)) return;
        handedOver.current.add(reference);
        halt();
        running.current = true;
        setView({ phase: 'recording', provider: live.provider, reference: outcome.reference });
        let recorded = false;
        try {
          recorded = await onPaid(outcome.reference, live.records);
        } catch {
          // Told below like any other refusal: the money is in, the sale is not.
        }
        running.current = false;
        setView(
          recorded
            ? IDLE
            : {
                phase: 'stopped',
                kind: 'error',
                message: `The customer paid by ${live.provider} (reference ${outcome.reference}), but the sale was not recorded. The payment fields now hold that reference: charge again to record it.`,
              },
        );
        return;
      }
      if (outcome.state === 'declined') {
        stopWith('error', `The ${live.provider} payment was declined (${outcome.reason}). Nothing was recorded.`);
        return;
      }
      if (Date.now() >= deadline) {
        stopWith(
          'warn',
          `No ${live.provider} confirmation came within ${WAIT_LIMIT_MS / 60_000} minutes, so nothing was recorded. If the customer did pay, check reference ${reference} with the provider before charging again.`,
        );
        return;
      }
      timer.current = setTimeout(look, POLL_MS);
    };
    timer.current = setTimeout(look, POLL_MS);
  }, []);

  const cancel = useCallback(() => {
    setView((shown) =>
      shown.phase === 'starting' || shown.phase === 'waiting'
        ? {
            phase: 'stopped',
            kind: 'warn',
            message: `Stopped waiting for the ${shown.provider} payment: nothing was recorded.${
              shown.reference ? ` Reference ${shown.reference}, in case the customer still pays.` : ''
            }`,
          }
        : shown,
    );
    halt();
  }, []);

  const dismiss = useCallback(() => setView((shown) => (shown.phase === 'stopped' ? IDLE : shown)), []);
  // What the desk entered cannot be charged: said in the same place as the provider's own refusals.
  const refuse = useCallback((message) => {
    if (!running.current) setView({ phase: 'stopped', kind: 'error', message });
  }, []);

  return {
    ...view,
    // A payment is under way: the form takes no second charge and no second start.
    active: view.phase === 'starting' || view.phase === 'waiting' || view.phase === 'recording',
    start,
    cancel,
    dismiss,
    refuse,
  };
}
