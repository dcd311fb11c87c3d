// What happens between a scan and the banner: the lookup that decides between checking in at once and
// asking which member was meant, the check-in itself, and the desk's figures refreshed after it (with the
// warning when the same member was let in minutes ago). Scans are queued: a reader can send the next code
// while the last one is still on its way, and the banner always ends on the latest member.
import { useCallback, useRef, useState } from 'preact/hooks';
import { checkIn, fetchCheckinCandidates } from '../../api/club.js';
import { earlierAdmission } from './repeat_visit.js';

function verdictFrom(reply) {
  return {
    status: reply.banner_status,
    message: reply.message,
    member: reply.member,
    checkin: reply.checkin,
    receiptNo: reply.receipt_no,
  };
}

const refusal = (failure) => ({ status: 'NOT_FOUND', message: failure.message });

// refreshDesk(memberId) loads the desk's figures and resolves with them; changed is set once anything has
// been written, so the frame's state document can be brought up to date when the desk is left.
export function useCheckinFlow({ refreshDesk, changed }) {
  const queue = useRef(Promise.resolve());
  const [verdict, setVerdict] = useState(null);
  const [pending, setPending] = useState(0);
  const [choice, setChoice] = useState(null);

  const enqueue = useCallback((task) => {
    setPending((count) => count + 1);
    queue.current = queue.current
      .then(task)
      .catch((failure) => setVerdict(refusal(failure)))
      .finally(() => setPending((count) => count - 1));
    return queue.current;
  }, []);

  // The verdict shows at once; the figures follow, and with them a repeat warning.
  const show = useCallback(
    (reply) => {
      const shown = verdictFrom(reply);
      setVerdict(shown);
      changed.current = true;
      const memberId = reply.member?.id || 0;
      refreshDesk(memberId).then((figures) => {
        const repeat = memberId ? earlierAdmission(figures?.member_checkins_today, reply.checkin) : null;
        if (repeat) setVerdict((current) => (current === shown ? { ...shown, repeat } : current));
      });
    },
    [refreshDesk, changed],
  );

  const admit = useCallback(
    async (body) => {
      try {
        show(await checkIn(body));
      } catch (failure) {
        setVerdict(refusal(failure));
      }
    },
    [show],
  );

  // One member (or an exact code) is checked in at once, several open the chooser, none goes to the
  // check-in as typed for the server's own not-found message.
  const admitTyped = useCallback(
    (code) =>
      enqueue(async () => {
        const found = await fetchCheckinCandidates(code).catch(() => null);
        if (found && !found.exact && found.total > 1) setChoice({ query: code, members: found.members, total: found.total });
        else await admit({ query: code });
      }),
    [enqueue, admit],
  );

  const admitPicked = useCallback(
    (member) => {
      setChoice(null);
      return enqueue(() => admit({ member_id: member.id, method: 'Search' }));
    },
    [enqueue, admit],
  );

  // A walk-in's day pass: its errors belong to the walk-in form, so they are thrown, not bannered.
  const sellDayPass = useCallback(
    async (values) => show(await checkIn({ ...values, walk_in: true, method: 'Walk-In' })),
    [show],
  );

  const closeChoice = useCallback(() => setChoice(null), []);

  return { verdict, pending, choice, closeChoice, admitTyped, admitPicked, sellDayPass };
}
