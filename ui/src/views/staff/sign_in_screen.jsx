// The lock screen shown while staff access is on and nobody is signed in at this desk.
import { useState } from 'preact/hooks';
import { signIn } from '../../api/staff.js';
import { BusyButton } from '../../components/busy_button.jsx';
import { SelectField, TextField } from '../../components/field.jsx';
import { Notice } from '../../components/notice.jsx';
import { useStaff } from '../../lib/staff_context.js';

export function SignInScreen({ clubName }) {
  const { config, accept, signInNote, lastUserId } = useStaff();
  const users = (config?.users ?? []).filter((user) => user.active !== false);
  // After a lock the same person is usually the one coming back.
  const [userId, setUserId] = useState(users.find((user) => user.id === lastUserId)?.id ?? users[0]?.id ?? '');
  const [pin, setPin] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');

  const submit = async (event) => {
    event.preventDefault();
    setBusy(true);
    setError('');
    try {
      const reply = await signIn(userId, pin);
      accept({ ...reply.config, token: reply.token });
    } catch (failure) {
      setError(failure.message);
      setPin('');
    } finally {
      setBusy(false);
    }
  };

  return (
    <main class="sign-in" id="main" data-screen="sign-in">
      <form class="card sign-in-card" aria-label="Staff sign-in" onSubmit={submit}>
        <h1>{clubName || 'Zevaro Fit'}</h1>
        <p class="muted">Sign in with your staff account to use this desk.</p>
        <Notice kind="info" className="sign-in-note">
          {signInNote}
        </Notice>
        <SelectField
          label="Staff member"
          value={userId}
          onValue={setUserId}
          options={users.map((user) => ({ value: user.id, label: `${user.name} (${user.username})` }))}
        />
        <TextField
          label="PIN"
          type="password"
          inputMode="numeric"
          autoComplete="off"
          value={pin}
          onValue={setPin}
          autoFocus
        />
        <Notice kind="error">{error}</Notice>
        <BusyButton busy={busy} busyText="Signing in…" icon="fa-right-to-bracket" className="btn-primary">
          Sign in
        </BusyButton>
      </form>
    </main>
  );
}
