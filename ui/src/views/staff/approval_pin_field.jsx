// The PIN that approves a staff change when the desk's own account may not make it. It is only ever checked,
// never stored, so its label says whose PIN it is and that it changes none.
import { useEffect, useRef } from 'preact/hooks';
import { TextField } from '../../components/field.jsx';

export function ApprovalPinField({ approval }) {
  const box = useRef(null);
  const asked = approval?.asked === true;
  // Asked for by the server's refusal: the cursor goes where the next keystrokes belong.
  useEffect(() => {
    if (asked) box.current?.querySelector('input')?.focus();
  }, [asked]);
  if (!approval) return null;
  return (
    <div ref={box} class="approval-pin">
      <TextField
        label="Approving administrator's PIN"
        hint="The PIN of an Owner / Administrator account approves this change. It changes no one's PIN."
        type="password"
        inputMode="numeric"
        autoComplete="off"
        value={approval.pin}
        onValue={approval.setPin}
      />
    </div>
  );
}
