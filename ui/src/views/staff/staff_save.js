// Saving staff access. The server takes users, roles and the access switches in one document, so each part
// of the screen sends the server's last copy with its own change alone: a change is either saved at once or
// refused with the server's words, and nothing another card holds unsaved goes along with it.
import { useState } from 'preact/hooks';
import { saveStaffAccess } from '../../api/staff.js';
import { useStaff } from '../../lib/staff_context.js';
import { mayDo } from '../../lib/staff_views.js';

const PIN_FORM = /^\d{4,8}$/;
export const isPinForm = (pin) => PIN_FORM.test(pin);
export const PIN_FORM_ERROR = 'A PIN is 4 to 8 digits.';

const SIGN_IN_AGAIN = "This desk's session had ended: sign in to go on.";

export const savedDocument = (config) => ({
  enabled: config.enabled === true,
  requireLoginOnStart: config.requireLoginOnStart === true,
  autoLockMinutes: Number(config.autoLockMinutes) || 0,
  roles: config.roles ?? [],
  users: config.users ?? [],
});

// One save at a time for the whole screen, each built on the copy the one before it left: two cards saved in
// quick succession must not send the same old users list, or the first card's change would be undone.
let queue = Promise.resolve();
function inTurn(task) {
  const turn = queue.then(task, task);
  queue = turn.catch(() => {});
  return turn;
}

// save(changesOf, auditNote, doneText) sends one change: changesOf(config) gives the fields to change from
// the server's newest copy. An administrator's PIN is asked for when the desk's account may not manage
// staff, or when the server refuses the save for want of that right.
export function useStaffSave() {
  const { config, latestConfig, accept } = useStaff();
  const [refusedForRights, setRefusedForRights] = useState(false);
  const [approvalPin, setApprovalPin] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  const askApproval = refusedForRights || !mayDo(config, 'canManageUsers');

  const save = async (changesOf, auditNote, doneText) => {
    setBusy(true);
    setError('');
    const adminPin = askApproval ? approvalPin.trim() : '';
    try {
      const reply = await inTurn(() => {
        const base = latestConfig();
        return saveStaffAccess({ ...savedDocument(base), ...changesOf(base), auditNote, adminPin });
      });
      // Approved by PIN on a desk whose own session had ended: saved, and the desk asks for a sign-in.
      const sessionEnded = reply.enabled && !reply.currentUser;
      accept(reply, sessionEnded ? `${doneText} ${SIGN_IN_AGAIN}` : '');
      setApprovalPin('');
      setRefusedForRights(false);
      return reply;
    } catch (failure) {
      if (failure.body?.rbacDenied) setRefusedForRights(true);
      setError(failure.message);
      return null;
    } finally {
      setBusy(false);
    }
  };

  const approval = askApproval ? { pin: approvalPin, setPin: setApprovalPin, asked: refusedForRights } : null;
  return { save, busy, error, setError, approval };
}
